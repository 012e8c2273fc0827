#pragma once

#include "ui_NewDirectoryDialog.h"

#include <QDialog>
#include <QValidator>

namespace vora::vaultora {

namespace detail {

// Keeps ':' and '/' out of a folder name; every other input, the empty one included, is acceptable.
class DirectoryNameValidator : public QValidator
{
    Q_OBJECT

public:
    explicit DirectoryNameValidator(QObject* parent);

    State validate(QString& input, int& pos) const override;
};

} // namespace detail

// Asks for the name of a new folder inside parentPath. It creates nothing: the caller reads the name after an
// accepted exec() and makes the folder.
class NewDirectoryDialog
    : public QDialog
    , private Ui::NewDirectoryDialog
{
    Q_OBJECT

public:
    NewDirectoryDialog(const QString& parentPath, QWidget* parent = nullptr);

    // The name as typed, untrimmed.
    QString GetDirectoryName() const;

protected:
    void changeEvent(QEvent* event) override;
    // Over the panel the folder is made in (its parent), not over the middle of the whole window.
    void showEvent(QShowEvent* event) override;

private Q_SLOTS:
    void OnTextChanged(const QString& text);

private:
    void RetranslateTexts();
};

} // namespace vora::vaultora
