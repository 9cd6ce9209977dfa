"""Readings for recitation: pinyin-pro, the full-tone rule and our corrections."""
import os
import tempfile
import unittest

from helpers import TempDir
import anthology
import games
import gushici
import pinyin

# Lines whose polyphones or neutral tones pinyin-pro alone reads wrong, with the
# reading a recitation needs.
FAMOUS = [
    ("远上寒山石径斜", "yuǎn shàng hán shān shí jìng xiá"),
    ("一骑红尘妃子笑", "yī jì hóng chén fēi zǐ xiào"),
    ("乡音无改鬓毛衰", "xiāng yīn wú gǎi bìn máo cuī"),
    ("返景入深林", "fǎn yǐng rù shēn lín"),
    ("寒梅著花未", "hán méi zhuó huā wèi"),
    ("但使龙城飞将在", "dàn shǐ lóng chéng fēi jiàng zài"),
    ("朝辞白帝彩云间", "zhāo cí bái dì cǎi yún jiān"),
    ("千里江陵一日还", "qiān lǐ jiāng líng yī rì huán"),
    ("曲项向天歌", "qū xiàng xiàng tiān gē"),
    ("独在异乡为异客", "dú zài yì xiāng wéi yì kè"),
    ("嫦娥应悔偷灵药", "cháng é yīng huǐ tōu líng yào"),
    ("一道残阳铺水中", "yī dào cán yáng pū shuǐ zhōng"),
    ("欲饮琵琶马上催", "yù yǐn pí pá mǎ shàng cuī"),
    ("路上行人欲断魂", "lù shàng xíng rén yù duàn hún"),
    ("只在此山中", "zhǐ zài cǐ shān zhōng"),
    ("泥融飞燕子", "ní róng fēi yàn zǐ"),
    ("床前明月光", "chuáng qián míng yuè guāng"),
    # Found in the review of the games, the second collection and the anthology.
    ("岑参", "cén shēn"),
    ("千磨万击还坚劲", "qiān mó wàn jī hái jiān jìng"),
    # Regulated lines read by the metre's one rule (content/pinyin/metre.txt).
    ("烟笼寒水月笼沙", "yān lóng hán shuǐ yuè lóng shā"),
    ("横看成岭侧成峰", "héng kān chéng lǐng cè chéng fēng"),
    ("遥看瀑布挂前川", "yáo kàn pù bù guà qián chuān"),
    ("家祭无忘告乃翁", "jiā jì wú wáng gào nǎi wēng"),
    ("鸿雁不堪愁里听", "hóng yàn bù kān chóu lǐ tìng"),
    # 通假: read as the character stood for (content/pinyin/tongjia.txt), or kept.
    ("自牧归荑", "zì mù kuì tí"),
    ("匪女之为美", "fěi rǔ zhī wéi měi"),
    ("钟鼓乐之", "zhōng gǔ lè zhī"),
    ("雨雪霏霏", "yù xuě fēi fēi"),
    ("老妇出门看", "lǎo fù chū mén kān"),
    ("著我旧时裳", "zhuó wǒ jiù shí cháng"),
    ("临行密密缝", "lín xíng mì mì féng"),
    ("青鸟殷勤为探看", "qīng niǎo yīn qín wèi tàn kān"),
    ("一尊还酹江月", "yī zūn huán lèi jiāng yuè"),
    ("北斗七星高", "běi dǒu qī xīng gāo"),
    ("杨家有女初长成", "yáng jiā yǒu nǚ chū zhǎng chéng"),
    ("呕哑嘲哳难为听", "ōu yā zhāo zhā nán wéi tīng"),
    ("越人语天姥", "yuè rén yǔ tiān mǔ"),
    ("山重水复疑无路", "shān chóng shuǐ fù yí wú lù"),
    ("万牛回首丘山重", "wàn niú huí shǒu qiū shān zhòng"),
    # 为 by the sense of the line: wèi for "for, why", wéi for "do, be" and the passive.
    ("嗟尔远道之人胡为乎来哉", "jiē ěr yuǎn dào zhī rén hú wèi hū lái zāi"),
    ("主人何为言少钱", "zhǔ rén hé wèi yán shǎo qián"),
    ("美人胡为隔秋水", "měi rén hú wèi gé qiū shuǐ"),
    ("问客何为来", "wèn kè hé wèi lái"),
    ("夫子何为者", "fū zǐ hé wéi zhě"),
    ("岂必局束为人鞿", "qǐ bì jú shù wéi rén jī"),
    ("树木犹为人爱惜", "shù mù yóu wéi rén ài xī"),
    ("请君为我倾耳听", "qǐng jūn wèi wǒ qīng ěr tīng"),
    ("在地愿为连理枝", "zài dì yuàn wéi lián lǐ zhī"),
    # Readings the metre decides: the level place wants the level reading.
    ("青霭入看无", "qīng ǎi rù kān wú"),
    ("坐看云起时", "zuò kān yún qǐ shí"),
    ("媚眼惟看宿鹭窠", "mèi yǎn wéi kān sù lù kē"),
    ("月露谁教桂叶香", "yuè lù shuí jiāo guì yè xiāng"),
    ("浑欲不胜簪", "hún yù bù shēng zān"),
    ("日高花影重", "rì gāo huā yǐng chóng"),
    ("魑魅喜人过", "chī mèi xǐ rén guō"),
    ("万方多难此登临", "wàn fāng duō nàn cǐ dēng lín"),
    ("谁解乘舟寻范蠡", "shuí jiě chéng zhōu xún fàn lǐ"),
    # The textbook's reading where the metre check keeps it.
    ("遥看瀑布挂前川", "yáo kàn pù bù guà qián chuān"),
    # Readings the sense decides.
    ("耶娘妻子走相送", "yé niáng qī zǐ zǒu xiāng sòng"),
    ("青枫叶赤天雨霜", "qīng fēng yè chì tiān yù shuāng"),
    ("还来就菊花", "huán lái jiù jú huā"),
    # Two rules of one length that overlap: each reads its own characters.
    ("天涯占梦数", "tiān yá zhān mèng shuò"),
    ("春日潜行曲江曲", "chūn rì qián xíng qū jiāng qū"),
    # Found in the review of 30 random poems.
    ("天台四万八千丈", "tiān tāi sì wàn bā qiān zhàng"),
    ("碑高三丈字如斗", "bēi gāo sān zhàng zì rú dǒu"),
    ("斗酒十千恣欢谑", "dǒu jiǔ shí qiān zì huān xuè"),
    ("以为封禅玉检明堂基", "yǐ wéi fēng shàn yù jiǎn míng táng jī"),
    ("一弹一十有八拍", "yī tán yī shí yòu bā pāi"),
    ("先拂商弦后角羽", "xiān fú shāng xián hòu jué yǔ"),
    ("车师西门伫献捷", "jū shī xī mén zhù xiàn jié"),
    ("翠翘金雀玉搔头", "cuì qiáo jīn què yù sāo tóu"),
    ("步行夺得胡马骑", "bù xíng duó dé hú mǎ qí"),
    ("妆成祗是薰香坐", "zhuāng chéng zhǐ shì xūn xiāng zuò"),
    ("窥室唯案几", "kuī shì wéi àn jī"),
    ("黾勉空仰止", "mǐn miǎn kōng yǎng zhǐ"),
    ("翠微盍叶垂鬓唇", "cuì wēi è yè chuí bìn chún"),
    ("梁父吟成恨有余", "liáng fǔ yín chéng hèn yǒu yú"),
    ("怡然敬父执", "yí rán jìng fù zhí"),
    # 傍 páng where it is 旁 (beside), bàng where it is a verb (keep close to).
    ("庐山秀出南斗傍", "lú shān xiù chū nán dǒu páng"),
    ("借问路傍名利客", "jiè wèn lù páng míng lì kè"),
    ("傍邻闻者多叹息", "páng lín wén zhě duō tàn xī"),
    ("黄昏饮马傍交河", "huáng hūn yìn mǎ bàng jiāo hé"),
    # Particles keep their neutral tone; the same characters as words keep a full one.
    ("守着窗儿", "shǒu zhe chuāng ér"),
    ("宫阙万间都做了土", "gōng què wàn jiān dōu zuò le tǔ"),
    ("铁衣冷难着", "tiě yī lěng nán zhuó"),
    ("马作的卢飞快", "mǎ zuò dí lú fēi kuài"),
    ("直道相思了无益", "zhí dào xiāng sī liǎo wú yì"),
]


class Readings(TempDir, unittest.TestCase):
    def setUp(self):
        self.state = self.make_temp()

    def test_famous_lines(self):
        got = pinyin.readings([t for t, _ in FAMOUS], self.state)
        for (text, want), pairs in zip(FAMOUS, got):
            with self.subTest(text):
                self.assertEqual(" ".join(s for _, s in pairs), want)

    def test_marks_have_no_syllable_and_speech_pauses(self):
        (pairs,) = pinyin.readings(["床前明月光，疑是地上霜。"], self.state)
        self.assertEqual(len(pairs), 12)
        self.assertEqual((pairs[5], pairs[11]), (("，", ""), ("。", "")))
        self.assertEqual(pinyin.speech_text(pairs),
                         "chuáng qián míng yuè guāng, yí shì dì shàng shuāng.")

    def test_neutral_particles_are_spoken_in_the_neutral_tone(self):
        (pairs,) = pinyin.readings(["守着窗儿。"], self.state)
        self.assertEqual(pinyin.speech_text(pairs), "shǒu zhe5 chuāng ér.")

    def test_character_without_reading_is_an_error(self):
        with self.assertRaisesRegex(Exception, "no tone-marked reading for '䲡'"):
            pinyin.readings(["䲡鱼"], self.state, corrections=[])


class RulesOverTheTexts(TempDir, unittest.TestCase):
    def test_a_rule_gives_way_only_to_a_longer_rule(self):
        state = self.make_temp()
        _, poems = anthology.load(state)
        texts = ["".join(p["lines"]) for p in poems] + [p["content"] for p in gushici.load()[0]]
        texts += [p["text"] for p in games.load_poems().values()]
        corrections = pinyin.load_corrections()
        overridden = 0
        for text, pairs in zip(texts, pinyin.readings(texts, state, corrections=corrections)):
            for phrase, syllables in corrections:
                start = text.find(phrase)
                while start >= 0:
                    for k, want in enumerate(syllables):
                        at = start + k
                        if want == pinyin.CONTEXT or pairs[at][1] == want:
                            continue
                        longer = [p for p, _ in corrections if len(p) > len(phrase) and any(
                            text.startswith(p, b) for b in range(at - len(p) + 1, at + 1))]
                        self.assertTrue(longer, f"{phrase} is blocked in {text[max(0, start - 6):start + 10]}")
                        overridden += 1
                    start = text.find(phrase, start + 1)
        self.assertGreater(overridden, 0)


class Rules(unittest.TestCase):
    def test_full_tone_takes_the_first_toned_reading(self):
        cases = [("zi", ["zǐ"], None, "zǐ"), ("shang", ["shang", "shàng"], None, "shàng"),
                 ("hǎo", ["hào"], None, "hǎo"), ("de", [], None, "de"),
                 ("le", ["le", "liǎo"], "le", "le"), ("zhe", ["zhe", "zhuó"], "le", "zhuó")]
        for syllable, alone, particle, want in cases:
            with self.subTest(syllable):
                self.assertEqual(pinyin.full_tone(syllable, alone, particle), want)

    def test_corrections_take_a_neutral_syllable_only_for_a_particle(self):
        particles = {"着": "zhe"}
        self.assertTrue(pinyin.spoken_ok("着", "zhe", particles))
        self.assertFalse(pinyin.spoken_ok("者", "zhe", particles))
        self.assertFalse(pinyin.spoken_ok("着", "zhuo", particles))

    def test_longer_phrase_wins_and_every_occurrence_is_fixed(self):
        corrections = sorted([("斜", ["xié"]), ("径斜", ["jìng", "xiá"])], key=lambda e: -len(e[0]))
        chars = list("径斜斜径斜")
        got = pinyin.apply_corrections(chars, ["a"] * 5, corrections)
        self.assertEqual(got, ["jìng", "xiá", "xié", "jìng", "xiá"])

    def test_context_characters_are_matched_but_keep_their_reading(self):
        corrections = [("何为者", ["-", "wéi", "-"]), ("者", ["zhè"]), ("为", ["wèi"])]
        cases = [("何为者", ["a", "wéi", "zhè"]), ("何为", ["a", "wèi"]), ("为者", ["wèi", "zhè"])]
        for text, want in cases:
            with self.subTest(text):
                got = pinyin.apply_corrections(list(text), ["a"] * len(text), corrections)
                self.assertEqual(got, want)

    def test_a_rule_of_context_only_is_an_error(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "c.txt")
            with open(path, "w", encoding="utf-8") as f:
                f.write("何为 - -\n")
            with self.assertRaisesRegex(Exception, "reads no character"):
                pinyin.load_corrections(path, particles={})


if __name__ == "__main__":
    unittest.main()
