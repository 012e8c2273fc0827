/*
 * A label that keeps its full text in a private object and shows an elided copy. setText, resizing
 * and a change of elide mode all rerun squeezeTextToLabel. That function elides each line on its
 * own to the current width and sets the tool tip only when something was cut. The size hints let
 * layouts make the label narrower than its text.
 */
#include "app/KSqueezedTextLabel.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QStringList>

class KSqueezedTextLabelPrivate
{
public:
    QString fullText;
    Qt::TextElideMode elideMode = Qt::ElideMiddle;
};

KSqueezedTextLabel::KSqueezedTextLabel(QWidget* parent)
    : QLabel(parent)
    , d(std::make_unique<KSqueezedTextLabelPrivate>())
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

KSqueezedTextLabel::KSqueezedTextLabel(const QString& text, QWidget* parent)
    : KSqueezedTextLabel(parent)
{
    d->fullText = text;
    squeezeTextToLabel();
}

KSqueezedTextLabel::~KSqueezedTextLabel() = default;

QSize KSqueezedTextLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    // A width of -1 means no minimum width, so layouts may narrow the label freely and the text is
    // elided instead.
    hint.setWidth(-1);
    return hint;
}

QSize KSqueezedTextLabel::sizeHint() const
{
    const QScreen* labelScreen = screen();
    // Asks for the full text width, capped at three quarters of the screen; on a 1920-pixel-wide
    // screen that is at most 1440.
    const int maxWidth = labelScreen ? labelScreen->geometry().width() * 3 / 4 : QWIDGETSIZE_MAX;
    const int textWidth = fontMetrics().horizontalAdvance(d->fullText);
    return QSize(qMin(textWidth, maxWidth), QLabel::sizeHint().height());
}

void KSqueezedTextLabel::setAlignment(Qt::Alignment alignment)
{
    // QLabel may rewrite its shown text; the full text must survive.
    const QString fullText = d->fullText;
    QLabel::setAlignment(alignment);
    d->fullText = fullText;
}

Qt::TextElideMode KSqueezedTextLabel::textElideMode() const
{
    return d->elideMode;
}

void KSqueezedTextLabel::setTextElideMode(Qt::TextElideMode mode)
{
    d->elideMode = mode;
    squeezeTextToLabel();
}

QString KSqueezedTextLabel::fullText() const
{
    return d->fullText;
}

void KSqueezedTextLabel::setText(const QString& text)
{
    d->fullText = text;
    squeezeTextToLabel();
}

void KSqueezedTextLabel::clear()
{
    d->fullText.clear();
    QLabel::clear();
}

void KSqueezedTextLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    emit Pressed();
}

// The width is the eliding limit, so every resize recomputes the shown text.
void KSqueezedTextLabel::resizeEvent(QResizeEvent*)
{
    squeezeTextToLabel();
}

void KSqueezedTextLabel::squeezeTextToLabel()
{
    const QFontMetrics metrics(fontMetrics());
    const int labelWidth = width();
    // Lines are measured separately, so in a two-line text only the too-wide line is elided and
    // the short one stays whole.
    QStringList lines = d->fullText.split(QLatin1Char('\n'));
    bool squeezed = false;
    for (QString& line : lines) {
        if (metrics.horizontalAdvance(line) > labelWidth) {
            line = metrics.elidedText(line, d->elideMode, labelWidth);
            squeezed = true;
        }
    }
    if (squeezed) {
        QLabel::setText(lines.join(QLatin1Char('\n')));
        setToolTip(d->fullText);
    } else {
        QLabel::setText(d->fullText);
        setToolTip(QString());
    }
}
