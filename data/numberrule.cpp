#include "data/numberrule.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace varnelo {

namespace {

const QRegularExpression &pattern(NumberRule::Form form)
{
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression decimal(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return form == NumberRule::Form::WholeNumber ? whole : decimal;
}

}  // namespace

NumberRule::NumberRule(Form form, QString keyMessage, std::optional<NumberRange> range, QString notANumber)
    : m_form(form), m_keyMessage(std::move(keyMessage)), m_range(std::move(range)), m_notANumber(std::move(notANumber))
{
}

QString NumberRule::reminderTitle()
{
    return QCoreApplication::translate("NumberRule", "提醒");
}

QString NumberRule::noticeTitle()
{
    return QCoreApplication::translate("NumberRule", "提示");
}

NumberRule::Refusal NumberRule::keyRefusal() const
{
    return {m_keyMessage, reminderTitle()};
}

std::optional<double> NumberRule::value(const QString &text) const
{
    const QString trimmed = text.trimmed();
    if (!pattern(m_form).match(trimmed).hasMatch())
        return std::nullopt;
    bool converted = false;
    const double number = trimmed.toDouble(&converted);
    if (converted && std::isfinite(number))
        return number;
    // Digits only, too many of them for a double.
    const double infinity = std::numeric_limits<double>::infinity();
    return trimmed.startsWith(QLatin1Char('-')) ? -infinity : infinity;
}

std::optional<NumberRule::Refusal> NumberRule::refusal(const QString &text) const
{
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<double> number = value(text);
    if (!number)
        return m_notANumber.isEmpty() ? keyRefusal() : Refusal{m_notANumber, noticeTitle()};
    if (!m_range)
        return std::nullopt;
    if (*number > m_range->maximum)
        return Refusal{m_range->above, noticeTitle()};
    if (*number < m_range->minimum)
        return Refusal{m_range->below, noticeTitle()};
    return std::nullopt;
}

}  // namespace varnelo
