#pragma once
// The layout of a dialog drawn in pixels at its designed font. Every control
// keeps its designed place while its caption fits; a caption wider than the
// room its design leaves before its field pushes that field, and every
// control designed to the right of it, further right, and the container
// widens as much. It lays itself out again whenever the container's font or
// style changes, so that each caption stays on one line at any font size.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QLabel;
class QWidget;
class TLabeledEdit;

class TDialogLayout : public QObject {
public:
    // Container's designed client size; a fixed size follows the extra
    // width, a resizable container is only made at least that wide.
    TDialogLayout(QWidget* Container, QSize Designed, bool FixedSize);

    // A control at its designed place.
    void Place(QWidget* Control, const QRect& Designed);
    // A control that keeps its distance to the container's bottom-right corner.
    void AnchorBottomRight(QWidget* Control, const QRect& Designed);
    // A check box or another control showing its own text: at least as large
    // as its size hint, about the same centre; its text pushes Before, the
    // control designed to its right, when it reaches it.
    void FitText(QWidget* Control, const QRect& Designed, QWidget* Before = nullptr);
    // A caption whose left edge is designed at TopLeft, which must end Gap
    // pixels before Field.
    void CaptionAt(QLabel* Caption, QPoint TopLeft, QWidget* Field, int Gap = 3);
    // A caption right-aligned Gap pixels before Field at the height Top; it
    // may reach left down to the designed x From.
    void CaptionBefore(QLabel* Caption, int Top, QWidget* Field, int From, int Gap = 3);
    // A labelled edit at its designed place; its caption, which it places
    // itself 3 pixels to its left, may reach left down to the designed x From.
    void LabeledEdit(TLabeledEdit* Edit, const QRect& Designed, int From);
    // A box laid out by a layout of its own: it widens as its content does.
    void Nested(QWidget* Box, const QRect& Designed, TDialogLayout* Inner);

    // Places everything for the container's present font.
    void Apply();
    // How much wider than designed the last Apply made the content.
    int ExtraWidth() const { return FExtraWidth; }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    enum TKind { kPlace, kAnchor, kFitText, kNested };
    struct TControl {
        QWidget* Widget;
        QRect Designed;
        TKind Kind;
        TDialogLayout* Inner;
        QWidget* Before; // what a text control must stay clear of, or nullptr
    };
    struct TCaption {
        QLabel* Label;
        QWidget* Field;
        TLabeledEdit* Edit; // the labelled edit that places Label, or nullptr
        QPoint TopLeft;     // designed; x is the left edge of a left-aligned caption
        int From;           // designed x a right-aligned caption may reach, or -1 when left-aligned
        int Gap;
    };

    QRect DesignedOf(const QWidget* Control) const;
    void PlaceAnchored();

    QWidget* FContainer;
    QSize FDesigned;
    bool FFixedSize;
    std::vector<TControl> FControls;
    std::vector<TCaption> FCaptions;
    int FExtraWidth = 0;
    bool FApplying = false;
};
