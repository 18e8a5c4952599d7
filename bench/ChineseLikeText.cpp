/*
 * Generates lines of Chinese-like text for the scanner benchmarks. A seeded 64-bit Mersenne
 * Twister picks words from a fixed list, weighting rank r by 1/r. The words are joined without
 * spaces until the line reaches the requested width, with an occasional full stop or comma. The
 * same seed always yields the same lines.
 */
#include "ChineseLikeText.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Common words of one to four characters, most frequent first.
const char *const Words[] = {
    "的",   "是",   "在",   "我们", "一个", "中国", "他们", "这个",   "没有",   "可以", "自己", "时候", "已经",
    "现在", "因为", "所以", "但是", "如果", "工作", "问题", "发展",   "社会",   "国家", "经济", "人民", "政府",
    "生活", "学生", "老师", "学校", "城市", "北京", "上海", "东京都", "历史",   "文化", "世界", "朋友", "家庭",
    "孩子", "时间", "地方", "事情", "电脑", "手机", "网络", "公司",   "市场",   "技术", "科学", "研究", "方法",
    "重要", "非常", "特别", "一起", "觉得", "知道", "希望", "喜欢",   "受欢迎", "天气", "今天", "明天", "昨天",
    "早上", "晚上", "吃饭", "喝茶", "看书", "写字", "说话", "走路",   "开车",   "音乐", "电影", "新闻", "图书馆",
    "和",   "了",   "也",   "就",   "都",   "很",   "又",   "还",     "不",     "人",   "大",   "小",   "好"};

// Characters a line holds: each word's UTF-8 bytes over three.
std::size_t characters(const std::string &text)
{
    // Every word and both punctuation marks are three-byte UTF-8 characters, so bytes over three
    // counts characters exactly.
    return text.size() / 3;
}

} // namespace

ChineseLikeText::ChineseLikeText(unsigned long long seed)
    : m_random(seed)
{
}

std::string ChineseLikeText::nextLine(std::size_t width)
{
    // Built once and shared by every instance: the running sums of 1/rank, for example 1, 1.5 and
    // 1.833 for the first three words.
    static const std::vector<double> cumulative = [] {
        std::vector<double> sums;
        double sum = 0;
        for (std::size_t r = 0; r < std::size(Words); ++r)
            sums.push_back(sum += 1.0 / double(r + 1));
        return sums;
    }();
    std::uniform_real_distribution<double> unit(0, cumulative.back());
    std::string line;
    while (characters(line) < width) {
        // The first sum not below a uniform draw gives rank r with weight 1/(r+1); the min keeps
        // the index inside the list.
        const auto rank =
            std::size_t(std::lower_bound(cumulative.begin(), cumulative.end(), unit(m_random)) - cumulative.begin());
        line += Words[std::min(rank, std::size(Words) - 1)];
        // Rolls 0 to 5 add a full stop (6%) and rolls 6 to 15 add a comma (10%). The width is
        // checked only before a word, so a line can pass it by one word and a mark.
        const int roll = int(m_random() % 100);
        if (roll < 6)
            line += "。";
        else if (roll < 16)
            line += "，";
    }
    return line;
}
