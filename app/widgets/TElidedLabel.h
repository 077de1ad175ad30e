#pragma once
// A one-line label that never widens what holds it: a text longer than its
// width ends in "…", and its tooltip shows the whole text.

#include <QLabel>
#include <QString>

class TElidedLabel : public QLabel {
public:
    explicit TElidedLabel(QWidget* Parent);

    // The whole text, shown as far as it fits.
    void SetFullText(const QString& Text);
    const QString& FullText() const { return FFullText; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void Elide();

    QString FFullText;
};
