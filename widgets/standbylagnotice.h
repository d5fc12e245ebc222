#pragma once
// The line a window shows above what it read when the reads ran on a standby
// that is behind its primary (data/standbyreads.h): "备用服务器的数据落后约
// N 秒，最近的修改可能尚未显示。" on a pale yellow band; hidden otherwise.
#include <QLabel>
#include <optional>

namespace varnelo {

class StandbyLagNotice : public QLabel {
    Q_OBJECT
public:
    explicit StandbyLagNotice(QWidget *parent = nullptr);

    // Shows how far behind the reads were, or hides the line (none).
    void showLag(std::optional<int> seconds);
};

}  // namespace varnelo
