#pragma once
// The label editor's three dialogs, each with a grey title strip and a close picture that
// closes without a result: a choice among options, the label size and one text.
#include "routes/base/dialog/BaseCenterDialog.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>

#include <optional>
#include <utility>

class QLineEdit;

class LabelSettingDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    LabelSettingDialog(QString current, QStringList options, QWidget* parent = nullptr);
    // The chosen option's index and text, or none when closed.
    static QCoro::Task<std::optional<std::pair<int, QString>>> show(QWidget* context, QString current,
                                                                    QStringList options);

protected:
    QWidget* buildChildWidget() override;

private:
    QString _current;
    QStringList _options;
};

class LabelSizeEditDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    LabelSizeEditDialog(qint64 width, qint64 height, QWidget* parent = nullptr);
    // Width and height as typed (digits only), or none when closed.
    static QCoro::Task<std::optional<std::pair<QString, QString>>> show(QWidget* context, qint64 width, qint64 height);

protected:
    QWidget* buildChildWidget() override;
    void onBuildFinish() override;

private:
    qint64 _width;
    qint64 _height;
    QPointer<QLineEdit> _widthField; // takes the keys once the dialog shows
};

class LabelTextEditDialog : public BaseCenterDialog {
    Q_OBJECT
public:
    explicit LabelTextEditDialog(QString text, QWidget* parent = nullptr);
    // The text as typed (may be empty), or none when cancelled or closed.
    static QCoro::Task<std::optional<QString>> show(QWidget* context, QString text);

protected:
    QWidget* buildChildWidget() override;
    void onBuildFinish() override;

private:
    QString _text;
    QPointer<QLineEdit> _field; // takes the keys once the dialog shows
};
