#pragma once
// Multicast event. Raising takes a snapshot of the handler list, so handlers may subscribe or
// unsubscribe while it is raised; the list is immutable and swapped with a compare-and-swap, so
// subscribing from another thread never tears a raise in progress.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using EventHandlerId = uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Returns the id that Remove takes.
  EventHandlerId Add(Handler i_Handler) {
    const EventHandlerId id = NextId();
    Update([&](List& io_List) { io_List.push_back({id, i_Handler}); });
    return id;
  }

  void Remove(EventHandlerId i_Id) {
    Update([&](List& io_List) {
      std::erase_if(io_List, [i_Id](const Entry& e) { return e.Id == i_Id; });
    });
  }

  void Clear() { m_Handlers.store(std::make_shared<const List>()); }

  // Replaces this event's handlers with i_Other's (handler ids included, so Remove works on
  // either); i_Other is not changed.
  void Assign(const Event& i_Other) {
    if (this != &i_Other) m_Handlers.store(i_Other.m_Handlers.load());
  }
  // Adds i_Other's handlers after this event's own.
  void Append(const Event& i_Other) {
    const std::shared_ptr<const List> other = i_Other.m_Handlers.load();
    Update([&](List& io_List) { io_List.insert(io_List.end(), other->begin(), other->end()); });
  }

  void Raise(Args... i_Args) const {
    const std::shared_ptr<const List> snapshot = m_Handlers.load();
    for (const Entry& entry : *snapshot) entry.Fn(i_Args...);
  }
  void operator()(Args... i_Args) const { Raise(i_Args...); }

  size_t Count() const { return m_Handlers.load()->size(); }

 private:
  struct Entry {
    EventHandlerId Id;
    Handler Fn;
  };
  using List = std::vector<Entry>;

  template <class F>
  void Update(F&& i_Change) {
    std::shared_ptr<const List> current = m_Handlers.load();
    for (;;) {
      auto next = std::make_shared<List>(*current);
      i_Change(*next);
      std::shared_ptr<const List> desired = std::move(next);
      if (m_Handlers.compare_exchange_weak(current, desired)) return;
    }
  }

  static EventHandlerId NextId() {
    static std::atomic<EventHandlerId> s_Next{1};
    return s_Next++;
  }

  std::atomic<std::shared_ptr<const List>> m_Handlers{std::make_shared<const List>()};
};

// Unsubscribes itself when it goes away: a screen or component holds these for its lifetime.
// The event must outlive the connection (true for static events and for members of the owner).
class ScopedConnection {
 public:
  ScopedConnection() = default;
  template <class... Args>
  ScopedConnection(Event<Args...>& i_Event, typename Event<Args...>::Handler i_Handler)
      : m_Remove([&i_Event, id = i_Event.Add(std::move(i_Handler))] { i_Event.Remove(id); }) {}
  ScopedConnection(ScopedConnection&& o) noexcept : m_Remove(std::move(o.m_Remove)) { o.m_Remove = nullptr; }
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      m_Remove = std::move(o.m_Remove);
      o.m_Remove = nullptr;
    }
    return *this;
  }
  ~ScopedConnection() { Disconnect(); }
  void Disconnect() {
    if (m_Remove) m_Remove();
    m_Remove = nullptr;
  }

 private:
  std::function<void()> m_Remove;
};

}  // namespace engine
