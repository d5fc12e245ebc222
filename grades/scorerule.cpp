/*
 * Builds the rule for a score: decimal form, bounds 0 and 100, and a message for each kind of
 * failure. The messages are translated when scoreRule runs, not when one is shown.
 */
#include "grades/scorerule.h"

#include <QCoreApplication>

namespace varnelo::grades {

NumberRule scoreRule()
{
    const auto text = [](const char *source) { return QCoreApplication::translate("ScoreRule", source); };
    return NumberRule(NumberRule::Form::DecimalNumber, text(QT_TRANSLATE_NOOP("ScoreRule", "成绩必须为数字！")),
                      NumberRange{0, 100, text(QT_TRANSLATE_NOOP("ScoreRule", "成绩大于100分，请核实！")),
                                  text(QT_TRANSLATE_NOOP("ScoreRule", "成绩小于0分，请核实！"))},
                      text(QT_TRANSLATE_NOOP("ScoreRule", "成绩必须是0到100之间的数字，请核实！")));
}

}  // namespace varnelo::grades
