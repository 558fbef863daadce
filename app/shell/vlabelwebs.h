#pragma once
// TVLabelWeb: a label that opens its web address when clicked.
#include <QLabel>
#include <QString>

class TVLabelWeb : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString wlink READ wlink WRITE setWlink)
public:
    // Arial 10, underlined, blue, hand cursor; caption and address are the
    // maker's web address of the deployment settings.
    explicit TVLabelWeb(QWidget* parent = nullptr);

    QString wlink() const { return flink; }
    void setWlink(const QString& link) { flink = link; }

    // The maker's web address ("about"/"www" of the deployment settings).
    static QString MakerWebAddress();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QString flink;
};
