#include "platform/ui/AccessibleView.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/Dispatcher.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewBacking.h"
#include "platform/ui/Window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>

namespace tarnwick::platform {

namespace {
    QAccessible::Role toQt(AccessibilityRole role)
    {
        switch (role) {
        case AccessibilityRole::button:
            return QAccessible::Button;
        case AccessibilityRole::staticText:
            return QAccessible::StaticText;
        case AccessibilityRole::image:
            return QAccessible::Graphic;
        case AccessibilityRole::textField:
            return QAccessible::EditableText;
        case AccessibilityRole::row:
            return QAccessible::ListItem;
        case AccessibilityRole::list:
            return QAccessible::List;
        case AccessibilityRole::group:
            return QAccessible::Grouping;
        case AccessibilityRole::checkBox:
            return QAccessible::CheckBox;
        case AccessibilityRole::radioButton:
            return QAccessible::RadioButton;
        case AccessibilityRole::alert:
            return QAccessible::AlertMessage;
        case AccessibilityRole::dialog:
            return QAccessible::Dialog;
        case AccessibilityRole::notification:
            return QAccessible::Notification;
        case AccessibilityRole::window:
            return QAccessible::Window;
        case AccessibilityRole::comboBox:
            return QAccessible::ComboBox;
        }
        return QAccessible::Grouping;
    }

    bool shown(const View& view) { return !view.isHidden() && view.alpha() >= 0.01; }

    // A check box, a radio choice, or a row that shows whether it is chosen (a check list's item).
    bool checkable(const View& view)
    {
        const AccessibilityRole role = view.accessibilityRole();
        return role == AccessibilityRole::checkBox || role == AccessibilityRole::radioButton || view.showsAccessibilityChoice();
    }

    bool checked(const View& view)
    {
        if (view.showsAccessibilityChoice())
            return view.isAccessibilitySelected();
        return checkable(view) && view.isAccessibilityChecked();
    }

    // A picture without a name only decorates; a label is read as the name of the view it labels; an
    // error line with nothing to say is no message.
    bool readOnItsOwn(const View& view)
    {
        if (view.labelledView() || view.accessibilityElementsHidden())
            return false;
        if (view.accessibilityAnnounces() && AccessibleView::visibleText(view).empty())
            return false;
        return !dynamic_cast<const ImageView*>(&view) || !view.accessibilityLabel().empty();
    }

    // A table's own selection is a choice only where the row shows it; a screen marks its chosen rows itself.
    bool showsSelection(const TableViewCell& cell)
    {
        return cell.isSelected() && cell.selectionStyle() != CellSelectionStyle::none;
    }

    // What lies under the topmost screen of a window (a question, a presented screen): offered to no one,
    // so that only the question is read and only one object reports the focus.
    bool covered(Window& window, const View& subview)
    {
        const View& top = window.keyboardScope();
        return &top != &window && !top.isDescendant(&subview);
    }

    bool within(const Rect& inner, const Rect& outer)
    {
        return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY()
            && inner.maxY() <= outer.maxY();
    }

    // Whether a sheet shown above the subview at `index` of `subviews` (see View::accessibilityHidesCovered)
    // covers it whole.
    bool underSheet(const std::vector<std::shared_ptr<View>>& subviews, std::size_t index)
    {
        const Rect frame = subviews[index]->frame();
        return std::any_of(subviews.begin() + std::ptrdiff_t(index) + 1, subviews.end(), [&frame](const auto& above) {
            return above->accessibilityHidesCovered() && shown(*above) && within(frame, above->frame());
        });
    }

    // A combo box's entry travels in its description as well as its value: the Linux accessibility bridge
    // passes on no value text of ours, and a screen reader there reads the description after the name.
    std::string description(const View& view)
    {
        const std::string own = view.accessibilityDescription();
        const std::string entry = view.accessibilityRole() == AccessibilityRole::comboBox ? view.accessibilityValue() : "";
        return own.empty() || entry.empty() ? own + entry : own + " " + entry;
    }

    // Widgets that take typed text have Qt's own, richer interfaces.
    bool takesText(const QWidget& widget) { return widget.testAttribute(Qt::WA_InputMethodEnabled); }

    // What a reader keeps of an object: it asks once and then hears only of changes.
    struct Told {
        QString name;
        QString description;
        QString value;
        quint64 states = 0;
    };

    static_assert(sizeof(QAccessible::State) == sizeof(quint64));

    quint64 bits(const QAccessible::State& state)
    {
        quint64 all = 0;
        std::memcpy(&all, &state, sizeof all);
        return all;
    }

    // The states a view's interface works out itself; Qt tells the others (focus, visibility) on its own.
    quint64 derivedStates()
    {
        QAccessible::State derived;
        derived.disabled = derived.focusable = derived.checkable = derived.checked = true;
        derived.selectable = derived.selected = derived.hasPopup = true;
        return bits(derived);
    }

    class ViewInterface;

    // The interfaces Qt made (for a reader or a test that asked), by the widget they describe.
    std::map<const QObject*, ViewInterface*>& madeInterfaces()
    {
        static std::map<const QObject*, ViewInterface*> made;
        return made;
    }

    // A view as the accessibility layer sees it: read afresh from the view on every question, so that it
    // never outlives what it describes. Its children are the views it holds. It remembers what it last
    // told, so that a change of name, description, value or state is told as an event.
    class ViewInterface : public QAccessibleWidget {
    public:
        explicit ViewInterface(QWidget* widget)
            : QAccessibleWidget(widget)
            , told_(now())
        {
            madeInterfaces()[widget] = this;
        }

        ~ViewInterface() override
        {
            const auto found = std::find_if(madeInterfaces().begin(), madeInterfaces().end(),
                [this](const auto& entry) { return entry.second == this; });
            if (found != madeInterfaces().end())
                madeInterfaces().erase(found);
        }

        ViewInterface(const ViewInterface&) = delete;
        ViewInterface& operator=(const ViewInterface&) = delete;

        // Sends an event for each of name, description, value and state that differs from what was told.
        void tellChanges()
        {
            if (!ViewBacking::viewOf(widget()))
                return;
            const Told was = std::exchange(told_, now());
            const auto send = [this](QAccessible::Event type) {
                QAccessibleEvent event(object(), type);
                QAccessible::updateAccessibility(&event);
            };
            if (told_.name != was.name)
                send(QAccessible::NameChanged);
            if (told_.description != was.description)
                send(QAccessible::DescriptionChanged);
            if (told_.value != was.value) {
                QAccessibleValueChangeEvent event(object(), told_.value);
                QAccessible::updateAccessibility(&event);
            }
            // One state to an event: a bridge may read only the first it finds.
            const quint64 changed = told_.states ^ was.states;
            for (quint64 bit = 1; bit != 0; bit <<= 1) {
                if (!(changed & bit))
                    continue;
                QAccessible::State one;
                std::memcpy(&one, &bit, sizeof one);
                QAccessibleStateChangeEvent event(object(), one);
                QAccessible::updateAccessibility(&event);
            }
        }

        QAccessible::Role role() const override
        {
            const auto* view = ViewBacking::viewOf(widget());
            return view ? toQt(view->accessibilityRole()) : QAccessible::Client;
        }

        QString text(QAccessible::Text kind) const override
        {
            const auto* view = ViewBacking::viewOf(widget());
            if (view && kind == QAccessible::Name)
                return QString::fromStdString(view->accessibilityLabel());
            if (view && kind == QAccessible::Description)
                return QString::fromStdString(description(*view));
            if (view && kind == QAccessible::Value)
                return QString::fromStdString(view->accessibilityValue());
            return QAccessibleWidget::text(kind);
        }

        QAccessible::State state() const override
        {
            QAccessible::State state = QAccessibleWidget::state();
            const auto* view = ViewBacking::viewOf(widget());
            if (!view)
                return state;
            state.focusable = view->canBecomeFocused();
            if (const auto* control = dynamic_cast<const Control*>(view))
                state.disabled = !control->isEnabled();
            state.checkable = checkable(*view);
            state.checked = checked(*view);
            state.hasPopup = view->accessibilityRole() == AccessibilityRole::comboBox;
            state.selected = view->isAccessibilitySelected();
            if (const auto* cell = dynamic_cast<const TableViewCell*>(view)) {
                state.selectable = true;
                state.selected = state.selected || showsSelection(*cell);
            }
            // Where a container lists it anyway (a field lists what it holds), it shows to no one.
            state.invisible = state.invisible || view->accessibilityElementsHidden();
            return state;
        }

        int childCount() const override { return int(children().size()); }

        QAccessibleInterface* child(int index) const override
        {
            const auto all = children();
            return index >= 0 && index < int(all.size()) ? QAccessible::queryAccessibleInterface(all[std::size_t(index)]) : nullptr;
        }

        int indexOfChild(const QAccessibleInterface* child) const override
        {
            const auto all = children();
            const auto found = std::find(all.begin(), all.end(), child ? child->object() : nullptr);
            return found == all.end() ? -1 : int(found - all.begin());
        }

        QStringList actionNames() const override
        {
            QStringList names = QAccessibleWidget::actionNames();
            const auto* view = ViewBacking::viewOf(widget());
            if (view && view->canBecomeFocused())
                names.prepend(pressAction());
            return names;
        }

        void doAction(const QString& action) override
        {
            if (action != pressAction()) {
                QAccessibleWidget::doAction(action);
                return;
            }
            if (auto view = ViewBacking::owner(widget()))
                view->accessibilityActivate();
        }

    private:
        Told now() const
        {
            return { text(QAccessible::Name), text(QAccessible::Description), text(QAccessible::Value),
                bits(state()) & derivedStates() };
        }

        std::vector<QObject*> children() const
        {
            std::vector<QObject*> found;
            const auto* view = ViewBacking::viewOf(widget());
            if (!view)
                return found;
            const auto window = ViewBacking::owner<Window>(widget());
            const auto& subviews = view->subviews();
            for (std::size_t index = 0; index < subviews.size(); ++index) {
                const View& subview = *subviews[index];
                const bool beneath = (window && covered(*window, subview)) || underSheet(subviews, index);
                if (shown(subview) && readOnItsOwn(subview) && subview.widget() && !beneath)
                    found.push_back(subview.widget());
            }
            return found;
        }

        Told told_;
    };

    void tellEveryChange()
    {
        std::vector<const QObject*> described;
        for (const auto& [widget, face] : madeInterfaces())
            described.push_back(widget);
        // Telling may make new interfaces, or a reader's question end one: each is looked up afresh.
        for (const QObject* widget : described) {
            const auto found = madeInterfaces().find(widget);
            if (found != madeInterfaces().end())
                found->second->tellChanges();
        }
    }

    // The posted round that tells what changed; none when no round is posted.
    std::shared_ptr<bool>& postedRound()
    {
        static std::shared_ptr<bool> posted;
        return posted;
    }

    QAccessibleInterface* interfaceFor(const QString&, QObject* object)
    {
        if (!ViewBacking::backs(object))
            return nullptr;
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget || !ViewBacking::viewOf(widget) || takesText(*widget))
            return nullptr;
        return new ViewInterface(widget);
    }

    void collectText(const View& view, std::vector<std::string>& words, bool images)
    {
        if (!shown(view))
            return;
        const bool reads = images ? dynamic_cast<const ImageView*>(&view) != nullptr : dynamic_cast<const Label*>(&view) != nullptr;
        if (const std::string label = reads ? view.accessibilityLabel() : std::string(); !label.empty())
            words.push_back(label);
        for (const auto& subview : view.subviews())
            collectText(*subview, words, images);
    }

    // The interface Qt made for `view`, or none when nothing asked for it yet.
    ViewInterface* madeFor(const View& view)
    {
        const auto found = madeInterfaces().find(view.widget());
        return found == madeInterfaces().end() ? nullptr : found->second;
    }

    // One state to an event, as ViewInterface::tellChanges sends them.
    void stateChanged(const View& view, std::initializer_list<QAccessible::State> changes)
    {
        if (auto* face = madeFor(view)) {
            face->tellChanges();
            return;
        }
        if (!QAccessible::isActive() || !view.widget())
            return;
        for (const QAccessible::State& changed : changes) {
            QAccessibleStateChangeEvent event(view.widget(), changed);
            QAccessible::updateAccessibility(&event);
        }
    }

    QAccessible::State checkedState()
    {
        QAccessible::State changed;
        changed.checked = true;
        return changed;
    }

    QAccessible::State selectedState()
    {
        QAccessible::State changed;
        changed.selected = true;
        return changed;
    }

    std::string joined(const std::vector<std::string>& words)
    {
        std::string text;
        for (const auto& word : words)
            text += (text.empty() ? "" : " ") + word;
        return text;
    }
}

void AccessibleView::install()
{
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(&interfaceFor);
    }
}

void AccessibleView::nameChanged(const View& view)
{
    mayHaveChanged();
    if (view.widget() && takesText(*view.widget()))
        view.widget()->setAccessibleName(QString::fromStdString(view.accessibilityLabel()));
}

void AccessibleView::announce(const View& view)
{
    // Sent whether or not a reader listens yet: it is rare, and the bridge decides what to do with it.
    if (!view.widget() || !view.widget()->isVisible() || view.accessibilityLabel().empty())
        return;
    QAccessibleEvent event(view.widget(), QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

void AccessibleView::wordsGiven(const View& view)
{
    if (view.widget() && view.widget()->isVisible() && !view.accessibilityLabel().empty()) {
        tellChanges(view);
        QAccessibleEvent shown(view.widget(), QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
    announce(view);
}

void AccessibleView::checkedChanged(const View& view)
{
    stateChanged(view, { checkedState() });
}

void AccessibleView::selectedChanged(const View& view)
{
    stateChanged(view, { selectedState() });
}

void AccessibleView::chosenChanged(const View& view)
{
    stateChanged(view, { selectedState(), checkedState() });
}

void AccessibleView::valueChanged(const View& view)
{
    if (auto* face = madeFor(view)) {
        face->tellChanges();
        return;
    }
    // Sent whether or not a reader listens yet, as an announcement is: an entry is chosen rarely.
    if (!view.widget())
        return;
    QAccessibleValueChangeEvent event(view.widget(), QString::fromStdString(view.accessibilityValue()));
    QAccessible::updateAccessibility(&event);
    QAccessibleEvent described(view.widget(), QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}

void AccessibleView::mayHaveChanged()
{
    if (madeInterfaces().empty())
        return;
    // One round serves every change made before it runs. One whose queue is gone or no longer serves (a
    // test's virtual time) is posted again.
    auto& posted = postedRound();
    static const Dispatcher* postedTo = nullptr;
    if (posted && posted.use_count() > 1 && postedTo == &Dispatcher::current())
        return;
    posted = std::make_shared<bool>();
    postedTo = &Dispatcher::current();
    DispatchQueue::main().async([round = posted] {
        if (postedRound() == round)
            postedRound().reset();
        tellEveryChange();
    });
}

void AccessibleView::tellChangesNow()
{
    tellEveryChange();
}

void AccessibleView::tellChanges(const View& view)
{
    if (auto* face = madeFor(view))
        face->tellChanges();
}

std::string AccessibleView::visibleText(const View& view)
{
    std::vector<std::string> words;
    collectText(view, words, false);
    if (words.empty())
        collectText(view, words, true);
    return joined(words);
}

} // namespace tarnwick::platform
