// Ties a top-level widget to its window.
#include "ui/view.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QResizeEvent>
#include <QSpinBox>

namespace norvessa::ui {
namespace {

int quietDepth = 0;

class WidgetView final : public WindowView, public QObject {
public:
    WidgetView(HWND window, QWidget* widget) : window_(window), widget_(widget) {
        widget->installEventFilter(this);
    }
    ~WidgetView() override {
        const QuietControls quiet;
        if (widget_)
            widget_->removeEventFilter(this);
        delete widget_;
    }

    QWidget* widget() const { return widget_; }

    void setTitle(const std::string& title) override {
        if (widget_)
            widget_->setWindowTitle(toQt(title));
    }

    void show(Show how) override {
        constexpr void (QWidget::*ways[])() = {&QWidget::hide, &QWidget::showNormal, &QWidget::showMinimized,
                                               &QWidget::showMaximized};
        if (widget_)
            (widget_->*ways[static_cast<int>(how)])();
    }

    /// The dialogs that the window owns stay usable.
    void setEnabled(bool enabled) override {
        if (widget_)
            for (QWidget* const child : widget_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!child->isWindow())
                    child->setEnabled(enabled);
    }

private:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            event->ignore();
            if (isWindowEnabled(window_))
                postMessage(window_, WM_CLOSE);
            return true;
        }
        if (event->type() == QEvent::Resize) {
            const QSize size = static_cast<QResizeEvent*>(event)->size();
            postMessage(window_, WM_SIZE, 0, makeLParam(size.width(), size.height()));
        }
        return false;
    }

    HWND window_;
    QPointer<QWidget> widget_;
};

/// The newest comes first, so that an open pop-up menu wins over the menu bar.
QObject* findNamed(const QObject& parent, const QString& name) {
    for (auto child = parent.children().crbegin(); child != parent.children().crend(); ++child) {
        if ((*child)->objectName() == name)
            return *child;
        if (qobject_cast<QDialog*>(*child) || qobject_cast<QMainWindow*>(*child))
            continue;
        if (QObject* const found = findNamed(**child, name))
            return found;
    }
    return nullptr;
}

}

QWidget* widgetOf(HWND window) {
    const auto* const view = dynamic_cast<WidgetView*>(windowView(window));
    return view ? view->widget() : nullptr;
}

QWidget* visibleWidgetOf(HWND window) {
    QWidget* const widget = widgetOf(window);
    return widget && widget->isVisible() && !widget->isMinimized() ? widget : nullptr;
}

void adoptWidget(HWND window, QWidget* widget) {
    setWindowView(window, std::make_unique<WidgetView>(window, widget));
}

QObject* findControlObject(HWND window, uint16_t id) {
    const QWidget* const widget = widgetOf(window);
    return widget ? findNamed(*widget, QString::number(id)) : nullptr;
}

QuietControls::QuietControls() {
    ++quietDepth;
}

QuietControls::~QuietControls() {
    --quietDepth;
}

void postCommand(HWND window, uint16_t id, Notification notification) {
    if (quietDepth == 0)
        postMessage(window, WM_COMMAND, id, notification);
}

void wireControl(HWND window, uint16_t id, QWidget& widget) {
    widget.setObjectName(QString::number(id));
    const auto on = [&]<class Owner, class Signal>(Signal Owner::*signal, Notification notification) {
        if (auto* const control = qobject_cast<Owner*>(&widget))
            QObject::connect(control, signal, [=] { postCommand(window, id, notification); });
    };
    on(&QAbstractButton::clicked, Clicked);
    on(&QLineEdit::textEdited, TextChanged);
    on(&QLineEdit::editingFinished, EditingFinished);
    on(&QSpinBox::valueChanged, TextChanged);
    on(&QComboBox::currentIndexChanged, SelectionChanged);
    on(&QComboBox::editTextChanged, TextChanged);
    on(&QListWidget::itemSelectionChanged, SelectionChanged);
    on(&QListWidget::itemDoubleClicked, DoubleClicked);
    if (auto* const label = qobject_cast<QLabel*>(&widget))
        label->setTextFormat(Qt::PlainText); // Labels show what devices say, which must not count as markup.
}

}
