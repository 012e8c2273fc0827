#pragma once

#include <QLabel>

#include <memory>

class KSqueezedTextLabelPrivate;

// A label that fits its text into its width: lines wider than the label are elided (in the middle by default)
// and the full text becomes the tool tip.
class KSqueezedTextLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(Qt::TextElideMode textElideMode READ textElideMode WRITE setTextElideMode)

public:
    explicit KSqueezedTextLabel(QWidget* parent = nullptr);
    explicit KSqueezedTextLabel(const QString& text, QWidget* parent = nullptr);
    ~KSqueezedTextLabel() override;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    // Keeps the full text; does not squeeze.
    virtual void setAlignment(Qt::Alignment alignment);

    Qt::TextElideMode textElideMode() const;
    void setTextElideMode(Qt::TextElideMode mode);

    QString fullText() const;

public slots:
    void setText(const QString& text);
    void clear();

signals:
    void Pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void squeezeTextToLabel();

private:
    std::unique_ptr<KSqueezedTextLabelPrivate> d;
};
