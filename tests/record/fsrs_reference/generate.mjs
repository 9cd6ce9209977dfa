// The schedule's reference table: rating sequences run through ts-fsrs in the
// form the app uses (no learning steps, no fuzz, whole days).
//
//   node generate.mjs            prints the table
//   node generate.mjs --check F  exits 1 when F differs from what ts-fsrs gives now
//
// Each sequence is "seq NAME RETENTION", then one line per review:
// "DAY RATING STABILITY DIFFICULTY DUE_DAY", and a blank line.
import { readFileSync } from 'node:fs';
import { createEmptyCard, fsrs, generatorParameters } from 'ts-fsrs';

const DAY0 = 20000;  // calendar days since 1970
const FIVE_YEARS = 5 * 365 + 1;
const noon = (day) => new Date((day * 86400 + 43200) * 1000);

// [name, retention, [[gap after the previous review in days, rating], ...]]
const handMade = [
  ['first Good', 0.9, [[0, 3]]],
  ['first Again', 0.9, [[0, 1]]],
  ['first Hard', 0.9, [[0, 2]]],
  ['first Easy', 0.9, [[0, 4]]],
  ['Good on every due day', 0.9, 'due:3x12'],
  ['Hard on every due day', 0.9, 'due:2x15'],
  ['same-day Good twice, then on time', 0.9, [[0, 3], [0, 3], [3, 3], [9, 3]]],
  ['same-day Again after Good', 0.9, [[0, 3], [0, 1], [1, 3]]],
  ['a lapse after a long run', 0.9, [[0, 3], [3, 3], [10, 3], [29, 3], [80, 1], [1, 3], [4, 3]]],
  ['reviewed early every time', 0.9, [[0, 3], [1, 3], [1, 3], [2, 3], [2, 3], [3, 3]]],
  ['very overdue', 0.9, [[0, 3], [400, 3], [900, 2]]],
  ['Again three times running', 0.9, [[0, 1], [1, 1], [1, 1], [1, 3], [2, 3]]],
  ['alternating Good and Again', 0.9, [[0, 3], [3, 1], [1, 3], [3, 1], [1, 3], [3, 1]]],
  ['three wrong drops then clean', 0.9, [[0, 1], [1, 2], [2, 3], [5, 3], [12, 3]]],
  ['low retention 0.7', 0.7, 'due:3x10'],
  ['high retention 0.97', 0.97, 'due:3x20'],
  ['retention 0.8 with lapses', 0.8, [[0, 3], [5, 3], [16, 1], [1, 3], [7, 2], [20, 3]]],
  ['thirty reviews on the due day', 0.9, 'due:3x30'],
  ['five years apart', 0.9, [[0, 3], [FIVE_YEARS - 1, 3]]],
  ['Easy then Again', 0.9, [[0, 4], [8, 1], [1, 4]]],
];

// A small seeded generator (mulberry32), so the table is the same on every run.
function mulberry32(seed) {
  return () => {
    seed |= 0; seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function run(name, retention, plan, rand) {
  const f = fsrs(generatorParameters({ request_retention: retention, enable_short_term: false,
                                       enable_fuzz: false }));
  let card = createEmptyCard(noon(DAY0));
  let day = DAY0;
  const lines = [`seq ${name.replaceAll(' ', '_')} ${retention}`];
  const steps = typeof plan === 'string' ? null : plan;
  const [, rating, count] = steps ? [] : plan.match(/due:(\d)x(\d+)/).map(Number);
  const total = steps ? steps.length : count;
  for (let i = 0; i < total; ++i) {
    let gap, g;
    if (steps) {
      [gap, g] = steps[i];
    } else if (plan === 'random') {
      g = rand();
    } else {
      gap = i === 0 ? 0 : card.scheduled_days;
      g = rating;
    }
    if (gap === undefined) {
      gap = 0;
    }
    if (day + gap - DAY0 > FIVE_YEARS) {
      break;
    }
    day += gap;
    card = f.next(card, noon(day), g).card;
    const due = Math.round(card.due.getTime() / 1000 / 86400 - 0.5);
    lines.push(`${day} ${g} ${card.stability} ${card.difficulty} ${due}`);
  }
  return lines.join('\n') + '\n';
}

function randomSequence(n) {
  const rand = mulberry32(0x5eed + n);
  const f = fsrs(generatorParameters({ enable_short_term: false, enable_fuzz: false }));
  const retention = [0.9, 0.9, 0.85, 0.95, 0.75][n % 5];
  const reviews = 1 + Math.floor(rand() * 30);
  // Gaps around the scheduled interval: early, on time, late, sometimes the same day.
  const steps = [];
  let card = createEmptyCard(noon(DAY0));
  let day = DAY0;
  const g = () => [1, 2, 3, 3, 3, 4][Math.floor(rand() * 6)];
  for (let i = 0; i < reviews; ++i) {
    const rating = g();
    let gap = 0;
    if (i > 0) {
      const u = rand();
      gap = u < 0.1 ? 0 : Math.max(0, Math.round(card.scheduled_days * (0.3 + 1.7 * rand())));
    }
    steps.push([gap, rating]);
    day += gap;
    card = f.next(card, noon(day), rating).card;
  }
  return [`random ${n + 1}`, retention, steps];
}

let table = '';
for (const [name, retention, plan] of handMade) {
  table += run(name, retention, plan) + '\n';
}
for (let n = 0; n < 30; ++n) {
  const [name, retention, steps] = randomSequence(n);
  table += run(name, retention, steps) + '\n';
}

const check = process.argv.indexOf('--check');
if (check >= 0) {
  const committed = readFileSync(process.argv[check + 1], 'utf8');
  if (committed !== table) {
    console.error('fsrs reference table: the committed table differs from what ts-fsrs gives; '
                  + 'regenerate it with node tests/record/fsrs_reference/generate.mjs');
    process.exit(1);
  }
  console.log('fsrs reference table: the same as ts-fsrs gives');
} else {
  process.stdout.write(table);
}
