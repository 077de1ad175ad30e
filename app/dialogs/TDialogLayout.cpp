#include "dialogs/TDialogLayout.h"

#include <QEvent>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <map>

#include "widgets/TLabeledEdit.h"

TDialogLayout::TDialogLayout(QWidget* Container, QSize Designed, bool FixedSize)
    : QObject(Container), FContainer(Container), FDesigned(Designed), FFixedSize(FixedSize)
{
    FContainer->installEventFilter(this);
}

void TDialogLayout::Place(QWidget* Control, const QRect& Designed)
{
    FControls.push_back({Control, Designed, kPlace, nullptr, nullptr});
    Control->setGeometry(Designed);
}

void TDialogLayout::AnchorBottomRight(QWidget* Control, const QRect& Designed)
{
    FControls.push_back({Control, Designed, kAnchor, nullptr, nullptr});
    Control->setGeometry(Designed);
}

void TDialogLayout::FitText(QWidget* Control, const QRect& Designed, QWidget* Before)
{
    FControls.push_back({Control, Designed, kFitText, nullptr, Before});
    Control->setGeometry(Designed);
}

void TDialogLayout::CaptionAt(QLabel* Caption, QPoint TopLeft, QWidget* Field, int Gap)
{
    FCaptions.push_back({Caption, Field, nullptr, TopLeft, -1, Gap});
}

void TDialogLayout::CaptionBefore(QLabel* Caption, int Top, QWidget* Field, int From, int Gap)
{
    Caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    FCaptions.push_back({Caption, Field, nullptr, QPoint(From, Top), From, Gap});
}

void TDialogLayout::LabeledEdit(TLabeledEdit* Edit, const QRect& Designed, int From)
{
    Place(Edit, Designed);
    FCaptions.push_back({Edit->EditLabel, Edit, Edit, QPoint(From, Designed.top()), From, 3});
}

void TDialogLayout::Nested(QWidget* Box, const QRect& Designed, TDialogLayout* Inner)
{
    FControls.push_back({Box, Designed, kNested, Inner, nullptr});
    Box->setGeometry(Designed);
}

QRect TDialogLayout::DesignedOf(const QWidget* Control) const
{
    for (const TControl& control : FControls)
        if (control.Widget == Control)
            return control.Designed;
    return Control->geometry();
}

void TDialogLayout::Apply()
{
    if (FApplying)
        return;
    FApplying = true;

    // The extra room each field's column needs, from the leftmost column on:
    // a column's room includes what the columns left of it already gained.
    struct TNeed {
        int FieldX; // the designed left edge of what must move to make room
        int Start;  // the designed x the text may start from
        int Width;  // what the text needs, gap included
    };
    std::vector<TNeed> needs;
    for (const TCaption& caption : FCaptions)
        needs.push_back({DesignedOf(caption.Field).left(), caption.From >= 0 ? caption.From : caption.TopLeft.x(),
                         caption.Label->sizeHint().width() + caption.Gap});
    for (const TControl& control : FControls)
        if (control.Kind == kFitText && control.Before)
            needs.push_back({DesignedOf(control.Before).left(), control.Designed.left(),
                             control.Widget->sizeHint().width()});
    std::stable_sort(needs.begin(), needs.end(),
                     [](const TNeed& A, const TNeed& B) { return A.FieldX < B.FieldX; });
    std::map<int, int> extra;
    auto shift = [&extra](int X) {
        int s = 0;
        for (const auto& [column, width] : extra)
            if (column <= X)
                s += width;
        return s;
    };
    for (const TNeed& need : needs) {
        const int room = need.FieldX + shift(need.FieldX) - (need.Start + shift(need.Start));
        if (need.Width > room)
            extra[need.FieldX] += need.Width - room;
    }
    int total = 0;
    for (const auto& column : extra)
        total += column.second;

    // The content, then the container around it with its designed right margin.
    int designedRight = 0;
    int right = 0;
    for (const TControl& control : FControls) {
        if (control.Kind == kAnchor)
            continue;
        QRect place = control.Designed.translated(shift(control.Designed.left()), 0);
        if (control.Kind == kNested && control.Inner) {
            control.Inner->Apply();
            place.setWidth(place.width() + control.Inner->ExtraWidth());
        } else if (control.Kind == kFitText) {
            const QSize hint = control.Widget->sizeHint();
            const int height = std::max(place.height(), hint.height());
            place = QRect(place.left(), place.center().y() - height / 2, std::max(place.width(), hint.width()), height);
        }
        control.Widget->setGeometry(place);
        designedRight = std::max(designedRight, control.Designed.right());
        right = std::max(right, place.right());
    }
    for (const TCaption& caption : FCaptions) {
        caption.Label->setWordWrap(false);
        caption.Label->adjustSize();
        if (caption.Edit) {
            caption.Edit->PlaceLabel();
        } else if (caption.From >= 0) {
            const int fieldX = caption.Field->x();
            caption.Label->move(fieldX - caption.Gap - caption.Label->width(), caption.TopLeft.y());
        } else {
            caption.Label->move(caption.TopLeft.x() + shift(caption.TopLeft.x()), caption.TopLeft.y());
        }
    }
    FExtraWidth = std::max(total, right - designedRight);

    const QSize size(FDesigned.width() + FExtraWidth, FDesigned.height());
    if (FFixedSize) {
        FContainer->setFixedSize(size);
    } else {
        FContainer->resize(std::max(FContainer->width(), size.width()), std::max(FContainer->height(), size.height()));
    }
    PlaceAnchored();
    FApplying = false;
}

void TDialogLayout::PlaceAnchored()
{
    const int dx = FContainer->width() - FDesigned.width();
    const int dy = FContainer->height() - FDesigned.height();
    for (const TControl& control : FControls)
        if (control.Kind == kAnchor)
            control.Widget->setGeometry(control.Designed.translated(dx, dy));
}

bool TDialogLayout::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FContainer) {
        switch (Event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
            Apply();
            break;
        case QEvent::Resize:
            PlaceAnchored();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(Watched, Event);
}
