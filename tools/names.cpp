/*
 * Draws repeatable pseudo-random numbers and builds Chinese personal names from them. The numbers
 * come from one 64-bit state that moves on with each draw, so a result depends on the seed and on
 * the draws made before it. Names pick characters from fixed tables by index, which makes the
 * order and length of those tables part of the result too.
 */
#include "tools/names.h"

#include <QStringList>

namespace varnelo::admin {

static quint64 splitmix(quint64 &state)
{
    quint64 z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Rng::Rng(quint64 seed, quint64 stream, quint64 index)
{
    quint64 s = seed;
    quint64 a = splitmix(s) ^ (stream * 0xD1B54A32D192ED03ull);
    quint64 b = splitmix(a) ^ (index * 0x8CB92BA72F3D8DD7ull);
    m_state = splitmix(b);
}

quint64 Rng::next() { return splitmix(m_state); }

// For n of 0 or 1 the answer is 0 and the state does not move; otherwise the remainder keeps it
// under n, so a draw of 17 with n = 5 gives 2.
int Rng::below(int n) { return n <= 1 ? 0 : int(next() % quint64(n)); }

int Rng::between(int low, int high) { return low + below(high - low + 1); }

bool Rng::chance(int percent) { return below(100) < percent; }

// Surnames roughly by how common they are: the first ones are drawn more often.
static const QStringList &surnames()
{
    static const QStringList list = QString::fromUtf8(
        "王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗 郑 梁 谢 宋 唐 许 韩 冯 邓 曹 "
        "彭 曾 肖 田 董 袁 潘 于 蒋 蔡 余 杜 叶 程 苏 魏 吕 丁 任 沈 姚 卢 姜 崔 钟 谭 陆 汪 范 金 "
        "石 廖 贾 夏 韦 付 方 白 邹 孟 熊 秦 邱 江 尹 薛 闫 段 雷 侯 龙 史 陶 黎 贺 顾 毛 郝 龚 邵 "
        "万 钱 严 覃 武 戴 莫 孔 向 汤 欧阳 司马 诸葛 上官")
                                          .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return list;
}

static const QString &maleChars()
{
    static const QString s = QString::fromUtf8(
        "伟刚勇毅俊峰强军平保东文辉力明永健世广志义兴良海山仁波宁贵福生龙元全国胜学祥才发武新利清飞彬富顺"
        "信子杰涛昌成康星光天达安岩中茂进林有坚和彪博诚先敬震振壮会思群豪心邦承乐绍功松善厚庆磊民友裕河哲"
        "江超浩亮政谦亨奇固之轮翰朗伯宏言若鸣朋斌梁栋维启克伦翔旭鹏泽晨辰士以建家致树炎德行时泰盛雄琛钧冠"
        "策腾楠榕风航弘宇");
    return s;
}

static const QString &femaleChars()
{
    static const QString s = QString::fromUtf8(
        "秀娟英华慧巧美娜静淑惠珠翠雅芝玉萍红娥玲芬芳燕彩春菊兰凤洁梅琳素云莲真环雪荣爱妹霞香月莺媛艳瑞凡"
        "佳嘉琼勤珍贞莉桂娣叶璧璐娅琦晶妍茜秋珊莎锦黛青倩婷姣婉娴瑾颖露瑶怡婵雁蓓纨仪荷丹蓉眉君琴蕊薇菁梦"
        "岚苑婕馨瑗琰韵融园艺咏卿聪澜纯毓悦昭冰爽琬茗羽希宁欣飘育滢馥筠柔竹霭凝晓欢霄枫芸菲寒伊亚宜可姬舒"
        "影荔枝思丽");
    return s;
}

// Adding or reordering a draw here changes this name and whatever the caller draws next from the
// same rng.
QString personName(Rng &rng, bool male)
{
    const QStringList &sn = surnames();
    // Favour the common surnames: half of the draws come from the first 20.
    const QString surname = rng.chance(50) ? sn.at(rng.below(20)) : sn.at(rng.below(int(sn.size())));
    const QString &chars = male ? maleChars() : femaleChars();
    QString name = surname + chars.at(rng.below(int(chars.size())));
    // About a quarter of the given names stay at one character.
    if (rng.chance(75))
        name += chars.at(rng.below(int(chars.size())));
    return name;
}

}  // namespace varnelo::admin
