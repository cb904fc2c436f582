#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/DebugLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Service.h"
#include "platform/core/Time.h"

namespace engine {

class AudioClip;
class PrefStore;
class Prefab;
class SceneLoad;
class SceneLoader;
struct WindowMode;

// Device-facing work of a frame, supplied by the backend (headless or desktop).
struct FrameHooks {
    std::function<void()> pollInput;
    std::function<void()> draw;
    // Saves the next drawn frame to a file; unset without a window.
    std::function<void(const std::string&)> screenshot;
    // The device's own work for a scene being loaded, asked once a frame while the services prepare
    // it, until it answers true; unset without a window.
    std::function<bool()> prepareScene;
    // Puts the window in that mode at once; unset without a window.
    std::function<void(const WindowMode&)> windowMode;
};

// Where the time of the last frame went, for profiling.
// How much the renderer spends on looks; the backend reads it every frame.
enum class GraphicsQuality { Low, Medium, High };

struct FrameProfile {
    double physicsSeconds = 0.0;  // the services' fixed steps
    double stepSeconds = 0.0;     // the whole engine step, physics included
};

// Owns every scene object and service and runs the frame loop. It knows the
// services only as `Service`: the app adds the ones it wants, and a service
// asked for before anyone added it is made then (tests rely on that).
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine running the game, for the game's class-wide operations.
    static Engine& current();
    static bool hasCurrent();

    Time& time() { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    Random& random() { return random_; }
    DebugLog& log() { return log_; }
    SceneManager& scenes() { return scenes_; }
    ComponentRegistry& registry() { return registry_; }
    PrefStore& prefs();
    bool hasPrefs() const { return prefs_ != nullptr; }
    void setPrefs(std::unique_ptr<PrefStore> store);
    FrameHooks& hooks() { return hooks_; }
    const FrameProfile& lastFrame() const { return profile_; }
    GraphicsQuality graphicsQuality() const { return graphicsQuality_; }
    void setGraphicsQuality(GraphicsQuality quality) { graphicsQuality_ = quality; }
    // The service of type T, made on first use from the engine (or by default).
    template <class T>
    T& service() {
        static_assert(std::is_base_of_v<Service, T>);
        if (Service* found = findService(typeid(T))) return static_cast<T&>(*found);
        return addService<T>();
    }
    // Adds a service; its hooks run after those of the services added before it.
    template <class T, class... Args>
    T& addService(Args&&... args) {
        std::unique_ptr<T> made;
        if constexpr (sizeof...(Args) == 0 && std::is_constructible_v<T, Engine&>)
            made = std::make_unique<T>(*this);
        else
            made = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *made;
        adoptService(typeid(T), std::move(made));
        return added;
    }
    template <class T>
    bool hasService() const {
        return findService(typeid(T)) != nullptr;
    }

    // Scene files name sound clips; the service that keeps them answers.
    using ClipLookup = std::function<std::shared_ptr<AudioClip>(const std::string&)>;
    void setClipLookup(ClipLookup lookup) { clipLookup_ = std::move(lookup); }
    std::shared_ptr<AudioClip> clipNamed(const std::string& name) const;

    // Scene files and templates come from this directory; reads its build order.
    void setAssets(const std::filesystem::path& root);
    bool hasAssets() const { return loader_ != nullptr; }
    SceneLoader& loader();

    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Builds an object without running hooks until release(), so fields can be set first.
    GameObject& createHeld(std::string name, GameObject* parent = nullptr);
    void release(GameObject& root);
    GameObject& instantiate(const std::shared_ptr<const Prefab>& prefab, GameObject* parent = nullptr);
    // Destroys at once (no call reaches it afterwards) or after `delay` scaled seconds.
    void destroy(GameObject& object, float delay = 0.0f);
    void destroy(Component& component);
    void keepAcrossLoads(GameObject& object);
    // Keeps the object and what lies below it through the next scene load only, from then on as a root of
    // the new scene (a loading screen inside the screen it leaves); false takes the mark back.
    void carryIntoNextScene(GameObject& object, bool carry = true);
    // True while the object is marked and no load has begun since.
    bool carriedIntoNextScene(const GameObject& object) const;

    // Among active objects: a plain name, or a slash-separated path from a root.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // In registration order. Each type asked for keeps an index of its components, so a frame's lookups cost
    // the matches rather than a cast of every component.
    // `includeInactive` adds those on objects switched off.
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const TypeIndex::Entry& entry : indexOf<T>())
            if (!entry.component->destroyed() &&
                (includeInactive || entry.component->gameObject().activeInHierarchy()))
                found.push_back(static_cast<T*>(entry.typed));
        return found;
    }
    std::vector<GameObject*> roots() const;

    // One frame that took `seconds` of wall time.
    void step(float seconds);
    void stepFrames(int frames, float frameSeconds = 1.0f / 60.0f);
    void stepSeconds(float seconds, float frameSeconds = 1.0f / 60.0f);

    // Physics reports, passed to the components of both objects.
    void dispatchTrigger(GameObject& a, GameObject& b);
    void dispatchContact(GameObject& a, GameObject& b);

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneLoad;

    // Components of one pass in registration order; those that join wait, kept in order, until the next
    // merge.
    struct PassList {
        std::vector<Component*> items;
        std::vector<Component*> joining;
        std::size_t nextJoiner = 0;  // the first joiner the running pass has not reached
        bool dirty = false;          // holds components that left it
    };

    // The components of one requested type (or interface), registered up to `seen`, destroyed ones until
    // the frame-end collection.
    struct TypeIndex {
        struct Entry {
            Component* component;
            void* typed;  // the component as the requested type, which may not derive from Component
        };
        std::vector<Entry> items;
        std::uint64_t seen = 0;
        void* (*cast)(Component&) = nullptr;
    };

    static std::size_t nextTypeSlot();
    template <class T>
    static std::size_t typeSlot() {
        static const std::size_t slot = nextTypeSlot();
        return slot;
    }
    template <class T>
    const std::vector<TypeIndex::Entry>& indexOf() const {
        TypeIndex& index = typeIndex(typeSlot<T>());
        if (!index.cast) index.cast = [](Component& c) -> void* { return dynamic_cast<T*>(&c); };
        catchUp(index);
        return index.items;
    }
    TypeIndex& typeIndex(std::size_t slot) const;
    void catchUp(TypeIndex& index) const;
    void registerComponent(Component& component);
    void updateActivity(Component& component);
    void enterPasses(Component& component);
    void markPassesDirty(const Component& component);
    void passNeedsCompacting(FramePass pass) { passes_[static_cast<std::size_t>(pass)].dirty = true; }
    void join(PassList& list, Component& component);
    static void merge(PassList& list);
    template <class Visit>
    void runPass(PassList& list, std::uint64_t before, Visit visit);
    template <class Visit>
    void visitJoiners(PassList& list, std::uint64_t before, Visit& visit);
    template <class Hook>
    void runHook(FramePass pass, Hook hook);
    void compactPasses();
    void destroyTree(GameObject& object);
    void endComponent(Component& component);
    // Whether the frame goes on to play the scene: false while a staged load is in progress.
    bool performPendingLoad();
    void beginLoad(int buildIndex);
    void runLoadingFrame();
    void unloadScene();
    void startPending();
    void runFixedSteps();
    void runServiceSteps();
    void runFrame(float seconds);
    void destroyDue();
    void collectGarbage();
    Service* findService(std::type_index type) const;
    void adoptService(std::type_index type, std::unique_ptr<Service> service);
    template <class Hook>
    void forEachService(Hook hook);

    Time time_;
    Scheduler scheduler_{time_};
    Random random_;
    DebugLog log_;
    SceneManager scenes_;
    ComponentRegistry registry_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<SceneLoad> load_;
    FrameHooks hooks_;
    ClipLookup clipLookup_;
    FrameProfile profile_;
    GraphicsQuality graphicsQuality_ = GraphicsQuality::High;
    std::vector<std::pair<std::type_index, std::unique_ptr<Service>>> services_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    mutable std::vector<TypeIndex> typeIndexes_;
    PassList startQueue_;
    std::array<PassList, kFramePassCount> passes_;
    const PassList* running_ = nullptr;
    std::uint64_t cursor_ = 0;  // order of the component the running pass visited last, once one joined
    std::size_t visiting_ = 0;  // index of the item the running pass visits, until one joined
    bool joinedMidPass_ = false;
    std::uint64_t nextOrder_ = 1;
    std::vector<GameObject*> kept_;
    std::vector<Ref<GameObject>> carried_;
    std::vector<std::pair<double, Ref<GameObject>>> delayedDestroys_;
    float physicsAccumulator_ = 0.0f;
    bool garbage_ = false;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace engine
