// Reads a JSON array of characters on stdin; writes, per character, its
// readings [every pinyin-pro reading, the first Cantonese reading or null].
// The metre check counts a Cantonese syllable ending in p, t or k as an
// entering tone (入声), oblique whatever its Mandarin tone.
const { pinyin } = require("pinyin-pro");
const { getJyutpingCandidates } = require("to-jyutping");

let input = "";
process.stdin.setEncoding("utf8");
process.stdin.on("data", (chunk) => (input += chunk));
process.stdin.on("end", () => {
  const chars = JSON.parse(input);
  const out = chars.map((ch) => {
    const cantonese = getJyutpingCandidates(ch)[0][1];
    return [
      pinyin(ch, { multiple: true, type: "array", toneSandhi: false }),
      cantonese.length ? cantonese[0] : null,
    ];
  });
  process.stdout.write(JSON.stringify(out));
});
