#pragma once
// Qt does not let exceptions cross its event loop, so every event handler runs
// inside guarded(): a DbError (or any other exception) stops the handler at the
// failing step and shows the general error report; the window stays.
#include <QObject>
#include <QString>
#include <functional>
#include <type_traits>

class QWidget;

namespace varnelo {

// The general error report: error icon, OK, the program's title, the text with
// a full stop appended when its last character's code is above the full stop's.
void showErrorReport(QWidget *parent, const QString &text);
QString errorReportText(const QString &text);

// Runs the handler; returns false when it failed (and was reported).
bool guarded(QWidget *parent, const std::function<void()> &handler);

// Connects a signal to a window's handler that runs guarded. The handler is a
// member function of the window or any callable; it takes the signal's
// arguments or none.
template <typename Sender, typename Signal, typename Window, typename Handler>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Window *window, Handler handler)
{
    return QObject::connect(sender, signal, window, [window, handler](const auto &...args) {
        guarded(window, [&] {
            if constexpr (std::is_member_function_pointer_v<Handler>) {
                if constexpr (std::is_invocable_v<Handler, Window *, decltype(args)...>)
                    std::invoke(handler, window, args...);
                else
                    std::invoke(handler, window);
            } else if constexpr (std::is_invocable_v<Handler, decltype(args)...>) {
                handler(args...);
            } else {
                handler();
            }
        });
    });
}

}  // namespace varnelo
