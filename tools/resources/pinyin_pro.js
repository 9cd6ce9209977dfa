// Reads a JSON array of texts on stdin; writes, per text, one entry per
// character: [character, reading, [all readings of the character alone]].
// The alone-readings are only listed where the in-context reading has no tone.
const { pinyin } = require("pinyin-pro");

let input = "";
process.stdin.setEncoding("utf8");
process.stdin.on("data", (chunk) => (input += chunk));
process.stdin.on("end", () => {
  const texts = JSON.parse(input);
  const toned = /[āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜ]/;
  const out = texts.map((text) =>
    pinyin(text, { type: "all", toneSandhi: false }).map((c) => {
      const alone =
        c.isZh && !toned.test(c.pinyin)
          ? pinyin(c.origin, { multiple: true, type: "array", toneSandhi: false })
          : [];
      return [c.origin, c.isZh ? c.pinyin : "", alone];
    }),
  );
  process.stdout.write(JSON.stringify(out));
});
