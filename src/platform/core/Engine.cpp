/*
 * Runs the game's frames and owns its objects, services, scheduler and scene loads. A frame takes
 * input, advances any pending load, starts new components, then runs the fixed steps, updates,
 * timed calls, late updates, drawing and GUI, and frees the dead last. Components sit in one
 * sorted list per pass; those joining wait in a second sorted list, so the list being walked never
 * shifts. Destroying runs the hooks and ends lifetimes at once, while the memory stays until
 * collectGarbage(), so pointers held by a running pass remain valid. Code inside hooks may
 * therefore create, disable or destroy at will, and many loops here recheck state after each call.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "platform/core/PrefStore.h"
#include "platform/core/SceneLoad.h"
#include "platform/core/SceneLoader.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
constexpr float kStepTolerance = 1e-5f;
// The work a staged load may do in one frame, leaving room for the frame's own work and drawing.
constexpr auto kLoadBudget = std::chrono::milliseconds(25);
}  // namespace

// Engines form a chain through previous_, so nested ones must be destroyed in the reverse order of
// their creation.
Engine::Engine() : previous_(g_current) { g_current = this; }

Engine::~Engine() {
    // The load goes first, while the objects it works on still exist. Lists of plain component
    // pointers are emptied before the objects, services go from the newest to the oldest, and
    // g_current is restored last so that destructors can still reach current().
    load_.reset();
    scheduler_.clear();
    components_.clear();
    typeIndexes_.clear();
    objects_.clear();
    while (!services_.empty()) services_.pop_back();
    g_current = previous_;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::hasCurrent() { return g_current != nullptr; }

void Engine::setPrefs(std::unique_ptr<PrefStore> store) { prefs_ = std::move(store); }

PrefStore& Engine::prefs() {
    if (!prefs_) throw std::logic_error("no profile store was set");
    return *prefs_;
}

void Engine::setAssets(const std::filesystem::path& root) {
    loader_ = std::make_unique<SceneLoader>(*this, registry_, root);
    scenes_.setBuildOrder(loader_->readBuildOrder());
}

std::shared_ptr<AudioClip> Engine::clipNamed(const std::string& name) const {
    return clipLookup_ ? clipLookup_(name) : nullptr;
}

Service* Engine::findService(std::type_index type) const {
    // Matches the exact key the service was added under; a base class does not find it.
    for (const auto& [key, service] : services_)
        if (key == type) return service.get();
    return nullptr;
}

void Engine::adoptService(std::type_index type, std::unique_ptr<Service> service) {
    if (findService(type)) throw std::logic_error(std::string("service added twice: ") + type.name());
    services_.emplace_back(type, std::move(service));
}

// Services added by a hook wait for the next frame.
template <class Hook>
void Engine::forEachService(Hook hook) {
    // Indexing up to a count taken beforehand stays valid when a hook adds a service and the list
    // reallocates.
    const std::size_t count = services_.size();
    for (std::size_t i = 0; i < count; ++i) hook(*services_[i].second);
}

SceneLoader& Engine::loader() {
    if (!loader_) throw std::logic_error("no asset directory was set");
    return *loader_;
}

GameObject& Engine::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    if (parent) object.setParent(parent, false);
    return object;
}

GameObject& Engine::createHeld(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    object.held_ = true;
    if (parent) object.setParent(parent, false);
    return object;
}

void Engine::release(GameObject& root) {
    // Objects built held below the root are handed over with it.
    std::vector<GameObject*> pending{&root};
    while (!pending.empty()) {
        GameObject* object = pending.back();
        pending.pop_back();
        object->held_ = false;
        pending.insert(pending.end(), object->children_.begin(), object->children_.end());
    }
    // The refresh waits until the whole tree is unmarked, so it meets no descendant that is still
    // held.
    root.refreshActivity();
}

GameObject& Engine::instantiate(const std::shared_ptr<const Prefab>& prefab, GameObject* parent) {
    if (!prefab) throw std::logic_error("instantiate without a template");
    return loader().instantiate(*prefab, parent);
}

void Engine::updateActivity(Component& c) {
    if (c.destroyed()) return;
    const bool objectActive = c.owner_->activeInHierarchy();
    if (objectActive && !c.created_) {
        c.created_ = true;
        c.onCreated();
        // onCreated() may destroy the component, and then no other hook may follow.
        if (c.destroyed()) return;
    }
    // Activity is worked out again because onCreated() may have disabled the component or its
    // object.
    const bool running = c.owner_->activeInHierarchy() && c.enabled_;
    if (running == c.active_) return;
    // The new state is stored before the hook runs. If onEnable() calls setEnabled(false), the
    // nested call sees a change from active to inactive and reports onDisable() properly.
    c.active_ = running;
    if (running) {
        enterPasses(c);
        c.onEnable();
    } else {
        markPassesDirty(c);
        c.onDisable();
    }
}

std::size_t Engine::nextTypeSlot() {
    // The counter is shared by all engines in the process, so one engine's typeIndexes_ can
    // contain slots it has never looked up.
    static std::atomic<std::size_t> next{0};
    return next++;
}

Engine::TypeIndex& Engine::typeIndex(std::size_t slot) const {
    if (slot >= typeIndexes_.size()) typeIndexes_.resize(slot + 1);
    return typeIndexes_[slot];
}

// Components are listed in registration order, so those registered since the index last looked lie at the
// end.
void Engine::catchUp(TypeIndex& index) const {
    // seen is the highest order already examined. With seen at 5 and nextOrder_ at 8, orders 6 and
    // 7 are new, and seen becomes 7.
    if (index.seen + 1 == nextOrder_) return;
    // The binary search relies on components_ staying sorted: registration appends rising orders,
    // and collectGarbage() erases without reordering.
    const auto fresh = std::partition_point(components_.begin(), components_.end(),
                                            [&index](const Component* c) { return c->order_ <= index.seen; });
    for (auto it = fresh; it != components_.end(); ++it)
        if (void* typed = index.cast(**it)) index.items.push_back({*it, typed});
    index.seen = nextOrder_ - 1;
}

void Engine::registerComponent(Component& component) {
    component.order_ = nextOrder_++;
    components_.push_back(&component);
}

void Engine::enterPasses(Component& c) {
    // A component that has not started goes to the start queue instead; startPending() calls back
    // here after onStart(). The queued_ flag keeps it from being queued twice when it is switched
    // off and on while waiting.
    if (!c.started_) {
        if (!c.queued_) join(startQueue_, c);
        c.queued_ = true;
        return;
    }
    for (std::size_t i = 0; i < kFramePassCount; ++i) {
        const auto bit = passBit(static_cast<FramePass>(i));
        // Skips passes whose hook is known to be the empty default, and passes that still list the
        // component because it left and came back before compaction.
        if ((c.plainHooks_ | c.listedHooks_) & bit) continue;
        c.listedHooks_ |= bit;
        join(passes_[i], c);
    }
}

// Leaving components stay listed until the frame-end compaction.
void Engine::markPassesDirty(const Component& c) {
    for (std::size_t i = 0; i < kFramePassCount; ++i)
        if (c.listedHooks_ & passBit(static_cast<FramePass>(i))) passes_[i].dirty = true;
}

void Engine::join(PassList& list, Component& c) {
    const auto at =
        std::upper_bound(list.joining.begin(), list.joining.end(), c.order_,
                         [](std::uint64_t order, const Component* other) { return order < other->order_; });
    if (&list == running_) {
        // The first joiner makes the pass switch from an index to an order, so the place reached
        // is taken from the component being visited.
        if (!joinedMidPass_) cursor_ = list.items[visiting_]->order_;
        joinedMidPass_ = true;
        // Inserting ahead of nextJoiner shifts the later entries by one; without this step a
        // joiner already visited would be visited again.
        if (static_cast<std::size_t>(at - list.joining.begin()) < list.nextJoiner) ++list.nextJoiner;
    }
    list.joining.insert(at, &c);
}

void Engine::merge(PassList& list) {
    if (list.joining.empty()) return;
    const auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    const auto middle = static_cast<std::ptrdiff_t>(list.items.size());
    list.items.insert(list.items.end(), list.joining.begin(), list.joining.end());
    list.joining.clear();
    // Both runs are already sorted, so one merge suffices: 2, 5, 9 and 3, 7 become 2, 3, 5, 7, 9.
    std::inplace_merge(list.items.begin(), list.items.begin() + middle, list.items.end(), byOrder);
}

// Visits in registration order; a component joining mid-pass is visited if the pass has not passed its place.
template <class Visit>
void Engine::runPass(PassList& list, std::uint64_t before, Visit visit) {
    merge(list);
    running_ = &list;
    list.nextJoiner = 0;
    cursor_ = 0;
    joinedMidPass_ = false;
    // The count cannot go stale, since components that join during the pass go to joining and not
    // to items.
    const std::size_t count = list.items.size();
    std::size_t i = 0;
    // Until a component joins, the place of the pass is kept as an index only.
    for (; i < count && !joinedMidPass_; ++i) {
        visiting_ = i;
        visit(*list.items[i]);
    }
    // Carries on from the same index, now letting joiners with a lower order go ahead of each
    // listed component.
    for (; i < count; ++i) {
        Component& c = *list.items[i];
        visitJoiners(list, c.order_, visit);
        cursor_ = c.order_;
        visit(c);
    }
    // Joiners that belong after the last listed component come here. Callers pass the nextOrder_
    // of the pass's beginning as the limit, which leaves out components registered during it.
    visitJoiners(list, before, visit);
    running_ = nullptr;
}

template <class Visit>
void Engine::visitJoiners(PassList& list, std::uint64_t before, Visit& visit) {
    // The size is read again each time round because a visit may itself add joiners.
    while (list.nextJoiner < list.joining.size()) {
        Component& c = *list.joining[list.nextJoiner];
        if (c.order_ >= before) return;
        ++list.nextJoiner;
        // Its place has gone by, so it waits in joining for the next merge. With the cursor at 5
        // and item 9 next, joiner 3 is skipped and joiner 7 is visited before 9.
        if (c.order_ < cursor_) continue;
        cursor_ = c.order_;
        visit(c);
    }
}

template <class Hook>
void Engine::runHook(FramePass pass, Hook hook) {
    runPass(passes_[static_cast<std::size_t>(pass)], nextOrder_, [&hook](Component& c) {
        // Components disabled or destroyed since the last compaction are still listed, and this
        // test keeps their hooks from being called.
        if (c.active_) hook(c);
    });
}

void Engine::compactPasses() {
    for (std::size_t i = 0; i < kFramePassCount; ++i) {
        PassList& list = passes_[i];
        if (!list.dirty) continue;
        list.dirty = false;
        // Joiners are merged in first so that the test below covers them as well.
        merge(list);
        const auto bit = passBit(static_cast<FramePass>(i));
        std::erase_if(list.items, [bit](Component* c) {
            if (c->active_ && !(c->plainHooks_ & bit)) return false;
            // Clearing the bit lets enterPasses() list the component again when it is next
            // enabled.
            c->listedHooks_ &= static_cast<std::uint8_t>(~bit);
            return true;
        });
    }
}

void Engine::endComponent(Component& c) {
    if (c.destroyed()) return;
    if (c.active_) {
        // Cleared before the hook, so a running pass no longer visits the component and
        // onDisable() is not reported twice.
        c.active_ = false;
        markPassesDirty(c);
        c.onDisable();
    }
    // onDestroy() is paired with onCreated(): a component that was never active on an active
    // object gets neither.
    if (c.created_) c.onDestroy();
    // The lifetime ends after the hooks, so the component does not yet count as destroyed while
    // they run.
    c.lifetime_.end();
    garbage_ = true;
}

void Engine::destroyTree(GameObject& object) {
    if (object.destroyed()) return;
    // Copied because hooks of a child may change the parent's list during the walk.
    const auto children = object.children_;
    for (GameObject* child : children) destroyTree(*child);
    for (std::size_t i = 0; i < object.components_.size(); ++i) endComponent(*object.components_[i]);
    // A hook above may have added a child; it must not outlive the parent it points to.
    for (std::size_t i = 0; i < object.children_.size(); ++i) destroyTree(*object.children_[i]);
    object.lifetime_.end();
    garbage_ = true;
}

void Engine::destroy(GameObject& object, float delay) {
    if (object.destroyed()) return;
    if (delay > 0.0f) {
        // The Ref goes dead if the object is destroyed earlier by other means, and destroyDue()
        // then passes it by.
        delayedDestroys_.emplace_back(time_.time() + delay, Ref<GameObject>(&object));
        return;
    }
    destroyTree(object);
    object.detachFromParent();
}

void Engine::destroy(Component& component) { endComponent(component); }

void Engine::keepAcrossLoads(GameObject& object) {
    // The root is what gets recorded, because unloadScene() decides root by root what to destroy.
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    if (std::find(kept_.begin(), kept_.end(), root) == kept_.end()) kept_.push_back(root);
}

void Engine::carryIntoNextScene(GameObject& object, bool carry) {
    // Removing the object's earlier entry first prevents duplicates, and dead references are swept
    // out along the way.
    std::erase_if(carried_, [&object](const Ref<GameObject>& c) { return !c || c.get() == &object; });
    if (carry) carried_.emplace_back(&object);
}

bool Engine::carriedIntoNextScene(const GameObject& object) const {
    return std::any_of(carried_.begin(), carried_.end(),
                       [&object](const Ref<GameObject>& c) { return c.get() == &object; });
}

GameObject* Engine::find(std::string_view nameOrPath) const {
    const std::size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& object : objects_)
            if (object->name() == nameOrPath && object->activeInHierarchy()) return object.get();
        return nullptr;
    }
    // "Canvas/Panel/Button" looks for an active root "Canvas" and asks it for "Panel/Button". If
    // that fails, the next root of the same name is tried.
    const std::string_view rootName = nameOrPath.substr(0, slash);
    for (const auto& object : objects_) {
        if (object->parent() || object->name() != rootName || !object->activeInHierarchy()) continue;
        GameObject* found = object->findChild(nameOrPath.substr(slash + 1));
        if (found && found->activeInHierarchy()) return found;
    }
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (const auto& object : objects_)
        if (object->compareTag(tag) && object->activeInHierarchy()) return object.get();
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : objects_)
        if (object->compareTag(tag) && object->activeInHierarchy()) found.push_back(object.get());
    return found;
}

std::vector<GameObject*> Engine::roots() const {
    std::vector<GameObject*> found;
    // Inactive roots are included, unlike in the find methods, so unloading reaches them too.
    for (const auto& object : objects_)
        if (!object->parent() && !object->destroyed()) found.push_back(object.get());
    return found;
}

// Components registered during this pass start on the next frame.
void Engine::startPending() {
    runPass(startQueue_, nextOrder_, [this](Component& c) {
        c.queued_ = false;
        // A component disabled while it waited is dropped here, and enterPasses() queues it again
        // once it is enabled.
        if (!c.active_ || c.started_) return;
        c.started_ = true;
        c.onStart();
        // onStart() may have disabled it. Otherwise it joins the passes now and gets its first
        // update in this same frame.
        if (c.active_) enterPasses(c);
    });
    startQueue_.items.clear();
    // Joiners started during the pass have queued_ cleared and leave; those still waiting are kept
    // for the next frame.
    std::erase_if(startQueue_.joining, [](const Component* c) { return !c->queued_; });
}

void Engine::runFixedSteps() {
    physicsAccumulator_ += time_.deltaTime();
    // The tolerance lets a step run when rounding has left the sum a hair short. Time that does
    // not fill a step is carried over to the next frame.
    while (physicsAccumulator_ + kStepTolerance >= Time::kFixedDeltaTime) {
        physicsAccumulator_ -= Time::kFixedDeltaTime;
        runHook(FramePass::FixedUpdate, [](Component& c) { c.onFixedUpdate(); });
        runServiceSteps();
    }
    // A step taken through the tolerance can leave a tiny negative rest, which is cut to zero.
    physicsAccumulator_ = std::max(0.0f, physicsAccumulator_);
}

// Reading the clock costs about as much as a hundred component calls, so an engine without services skips it.
void Engine::runServiceSteps() {
    if (services_.empty()) return;
    const auto start = std::chrono::steady_clock::now();
    forEachService([](Service& s) { s.fixedStep(Time::kFixedDeltaTime); });
    // Added up rather than assigned, since one frame may hold several fixed steps; step() resets
    // the profile.
    profile_.physicsSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Engine::step(float seconds) {
    const auto start = std::chrono::steady_clock::now();
    profile_ = {};
    runFrame(seconds);
    profile_.stepSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Engine::runFrame(float seconds) {
    forEachService([](Service& s) { s.frameStarted(); });
    if (hooks_.pollInput) hooks_.pollInput();
    // While a scene is still loading, the frame ends early and no game time passes.
    if (!performPendingLoad()) {
        runLoadingFrame();
        return;
    }
    time_.advance(seconds);
    startPending();
    runFixedSteps();
    runHook(FramePass::Update, [](Component& c) { c.onUpdate(); });
    forEachService([this](Service& s) { s.update(time_.deltaTime()); });
    scheduler_.tick();
    runHook(FramePass::LateUpdate, [](Component& c) { c.onLateUpdate(); });
    if (hooks_.draw) hooks_.draw();
    forEachService([](Service& s) { s.guiStarted(); });
    runHook(FramePass::Gui, [](Component& c) { c.onGui(); });
    // Due destructions come just before the collection, so their memory is freed in the same
    // frame.
    destroyDue();
    collectGarbage();
}

void Engine::stepFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) step(frameSeconds);
}

void Engine::stepSeconds(float seconds, float frameSeconds) {
    // Rounds up to whole frames, less a small margin for float error: 0.05 s at 0.02 s a frame is
    // 2.5 and gives 3 frames, while a quotient of 60.00001 still gives 60.
    stepFrames(static_cast<int>(std::ceil(seconds / frameSeconds - 1e-4f)), frameSeconds);
}

static void deliver(GameObject& receiver, GameObject& other, void (Component::*hook)(GameObject&)) {
    if (!receiver.activeInHierarchy()) return;
    for (std::size_t i = 0; i < receiver.components().size(); ++i) {
        Component& c = *receiver.components()[i];
        // Checked before each component because the previous hook may have destroyed the other
        // object or deactivated the receiver.
        if (other.destroyed() || !receiver.activeInHierarchy()) return;
        if (c.isActiveAndEnabled()) (c.*hook)(other);
    }
}

void Engine::dispatchTrigger(GameObject& a, GameObject& b) {
    if (!a.activeInHierarchy() || !b.activeInHierarchy()) return;
    deliver(a, b, &Component::onTriggerEnter);
    // The second side is skipped if the first side's hooks destroyed either object, but still
    // hears of a partner that was merely deactivated.
    deliver(b, a, &Component::onTriggerEnter);
}

void Engine::dispatchContact(GameObject& a, GameObject& b) {
    if (!a.activeInHierarchy() || !b.activeInHierarchy()) return;
    deliver(a, b, &Component::onCollisionEnter);
    deliver(b, a, &Component::onCollisionEnter);
}

void Engine::destroyDue() {
    if (delayedDestroys_.empty()) return;
    const double now = time_.time() + 1e-6;
    // Entries still waiting move to the front and due ones to the back, in no guaranteed order
    // among themselves.
    auto due = std::partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                              [now](const auto& entry) { return entry.first > now; });
    // The due entries are taken out before anything is destroyed, because a hook may schedule
    // another delayed destruction and change the list.
    std::vector<Ref<GameObject>> victims;
    for (auto it = due; it != delayedDestroys_.end(); ++it) victims.push_back(it->second);
    delayedDestroys_.erase(due, delayedDestroys_.end());
    for (const Ref<GameObject>& victim : victims)
        if (GameObject* object = victim.get()) destroy(*object);
}

void Engine::collectGarbage() {
    // Runs even without garbage, since disabled components must leave their lists too. It also
    // drops pointers to destroyed components before those are freed below.
    compactPasses();
    if (!garbage_) return;
    garbage_ = false;
    std::erase_if(startQueue_.joining, [](const Component* c) { return c->destroyed(); });
    std::erase_if(components_, [](Component* c) { return c->destroyed(); });
    for (TypeIndex& index : typeIndexes_)
        std::erase_if(index.items, [](const TypeIndex::Entry& e) { return e.component->destroyed(); });
    std::erase_if(kept_, [](GameObject* o) { return o->destroyed(); });
    for (const auto& object : objects_)
        std::erase_if(object->components_, [](const auto& c) { return c->destroyed(); });
    // Objects go last, after every list that points at them or their components has been cleared
    // of the dead.
    std::erase_if(objects_, [](const auto& o) { return o->destroyed(); });
}

void Engine::unloadScene() {
    std::vector<GameObject*> carried;
    for (const Ref<GameObject>& object : carried_)
        if (GameObject* alive = object.get()) {
            // Carried objects become roots, so destroying their former parent does not take them
            // along.
            alive->setParent(nullptr, false);
            carried.push_back(alive);
        }
    // Being carried lasts for one load only, whereas objects in kept_ survive each load until they
    // are destroyed.
    carried_.clear();
    for (GameObject* root : roots())
        if (std::find(kept_.begin(), kept_.end(), root) == kept_.end() &&
            std::find(carried.begin(), carried.end(), root) == carried.end())
            destroy(*root);
    collectGarbage();
}

// Returns true when the frame may run as usual: nothing is loading, the scene has just finished,
// or a refused load was taken by a handler.
bool Engine::performPendingLoad() {
    if (const auto pending = scenes_.takePending()) beginLoad(*pending);
    if (!load_) return true;
    bool started = true;
    try {
        if (scenes_.staged())
            started = load_->advance(std::chrono::steady_clock::now() + kLoadBudget);
        else
            load_->finish();
    } catch (const LoadError& error) {
        // Progress is read out before the failed load is dropped, because it lives in that object.
        scenes_.setLoading(load_->progress());
        load_.reset();
        // Whoever takes the refusal plays on with what was kept across the load.
        if (!scenes_.refuseLoad(error.what())) throw;
        return true;
    } catch (...) {
        scenes_.setLoading(load_->progress());
        load_.reset();
        throw;
    }
    scenes_.setLoading(load_->progress());
    // A load that is waiting gets a short sleep, so the loading frames do not spin at full speed.
    if (load_->waiting()) std::this_thread::sleep_for(SceneLoad::kWaitingFrame);
    if (started) load_.reset();
    return started;
}

// A load asked for during another drops what the other built.
void Engine::beginLoad(int buildIndex) {
    load_.reset();
    // The old scene is gone before the loader starts, so a load that fails later cannot return to
    // it.
    unloadScene();
    scenes_.setActive(buildIndex);
    const SceneEntry& entry = scenes_.buildOrder()[static_cast<std::size_t>(buildIndex)];
    load_ = std::make_unique<SceneLoad>(*this, loader(), entry.name, entry.file);
    scenes_.setLoading(load_->progress());
}

// The clocks stand still for a scene not yet started; what was kept across the load still draws.
void Engine::runLoadingFrame() {
    if (hooks_.draw) hooks_.draw();
    forEachService([](Service& s) { s.guiStarted(); });
    runHook(FramePass::Gui, [](Component& c) { c.onGui(); });
    collectGarbage();
}

}  // namespace engine
