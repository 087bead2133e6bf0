#include "timing/firing_times.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

namespace pelta {

HoleTimes::HoleTimes(std::string keyText, std::vector<KeyRange> ranges)
    : keys_(std::move(keyText)),
      ranges_(std::move(ranges)),
      times_(ranges_.size(), 0),
      hasTime_(ranges_.size(), 0) {}

bool operator==(const HoleTimes& a, const HoleTimes& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

namespace {

std::uint64_t hashBytes(const char* data, std::size_t size) {
  constexpr std::uint64_t k1 = 0x9E3779B97F4A7C15ULL;
  constexpr std::uint64_t k2 = 0xC2B2AE3D27D4EB4FULL;
  std::uint64_t h = size * k2;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, data + i, 8);
    h = (h ^ w) * k1;
    h ^= h >> 31;
  }
  if (i < size) {
    std::uint64_t w = 0;
    std::memcpy(&w, data + i, size - i);
    h = (h ^ w) * k1;
    h ^= h >> 31;
  }
  h *= k2;
  h ^= h >> 29;
  return h;
}

bool isOwnSource(const BlastHole& hole) {
  const std::string_view from = hole.fromHoleID;
  const std::string_view blast = hole.entityName;
  const std::string_view id = hole.holeID;
  return from.size() == blast.size() + kKeySeparator.size() + id.size() &&
         from.starts_with(blast) && from.ends_with(id) &&
         from.substr(blast.size(), kKeySeparator.size()) == kKeySeparator;
}

constexpr std::uint32_t kNone = 0xFFFFFFFFU;

// How the tie-by-tie walk ended.
enum class WalkOutcome {
  Done,
  OutOfRange,  // a time does not fit in 64 bits
  TooLong,     // more ties followed than the allowance
};

// Ties the tie-by-tie walk may follow beyond twice the number of ties. With one record
// per key it follows each tie at most once; only repeated keys make it go further.
constexpr std::size_t kWalkAllowance = 65'536;

// Asks for the cache lines of a record that hold its names, its tie and its delay.
void prefetchRecordStart(const BlastHole& hole) {
  const auto* record = reinterpret_cast<const char*>(&hole);
  const auto* end =
      reinterpret_cast<const char*>(&hole.timingDelayMilliseconds) + sizeof(std::int64_t);
  for (const char* line = record; line < end; line += 64) __builtin_prefetch(line);
}
constexpr std::size_t kLookahead = 16;
constexpr std::size_t kRecentKeys = 4;

struct Connector {
  std::uint32_t source;
  std::uint32_t target;
  std::int64_t time;  // arrival along this tie; 0 means not yet set
  std::int64_t delay;
};

// Where a node's text lies in the key buffer.
struct NodeText {
  std::size_t offset;
  std::size_t length;
};

// What the walk reads and writes per node, kept small and apart from the texts.
struct NodeState {
  std::int64_t time = 0;
  std::uint32_t firstHole = kNone;       // first valid hole with this key
  std::uint32_t firstConnector = kNone;  // first tie into this key
  std::uint32_t edgeBegin = 0;           // ties out of this key, in insertion order
  std::uint32_t edgeEnd = 0;
  bool hasTime = false;
  bool onPath = false;
};

// One run over the hole list. Nodes are the distinct key texts (hole keys and tie
// sources), found through an open-addressing table; their texts are copied once into
// one buffer, which becomes the key text of the result.
class TimingRun {
 public:
  explicit TimingRun(HoleList& points) : points_(points) {
    slots_.assign(std::bit_ceil(std::max<std::size_t>(16, points.size() * 2)), 0);
    texts_.reserve(points.size() + 1);
    states_.reserve(points.size() + 1);
    connectors_.reserve(points.size());
    order_.reserve(points.size());
    orderTexts_.reserve(points.size());
    startHoles_.reserve(64);
    startNodes_.reserve(64);
    keys_.reserve(points.size() * 24);
  }

  void build(const DiagnosticSink& diagnostics);
  WalkOutcome timeStartHoles(std::string& failure);
  bool timeByEarliestArrival(std::string& failure);
  HoleTimes result();

 private:
  struct Frame {
    std::uint32_t node;
    std::uint32_t nextEdge;
    std::int64_t time;
  };
  struct Pending {
    std::uint64_t keyHash;
    std::string key;  // the hole's key, built once
  };

  std::string_view nodeText(std::uint32_t node) const {
    return std::string_view(keys_).substr(texts_[node].offset, texts_[node].length);
  }
  std::string_view holeKey(const BlastHole& hole) {
    scratch_.assign(hole.entityName.view());
    scratch_ += kKeySeparator;
    scratch_ += hole.holeID.view();
    return scratch_;
  }
  static bool isValid(const BlastHole& hole) {
    return !hole.entityName.empty() && !hole.holeID.empty();
  }
  static void lookAt(const BlastHole& hole, Pending& pending) {
    pending.key.assign(hole.entityName.view());
    pending.key += kKeySeparator;
    pending.key += hole.holeID.view();
    pending.keyHash = hashBytes(pending.key.data(), pending.key.size());
  }

  // The node of a tie source. Ties mostly come from a hole listed shortly before, so
  // the keys of the last few holes are tried before the table.
  std::uint32_t sourceNode(std::string_view from) {
    for (std::uint32_t node : recentKeys_) {
      if (node != kNone && nodeText(node) == from) return node;
    }
    return findNode(from, hashBytes(from.data(), from.size()), true);
  }
  void prefetch(std::uint64_t hash) const {
    __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
  }

  // Finds the node of a text; adds it when `insert` is set.
  std::uint32_t findNode(std::string_view text, std::uint64_t hash, bool insert) {
    const std::size_t mask = slots_.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const std::uint64_t slot = slots_[i];
      if (slot == 0) {
        if (!insert) return kNone;
        const auto index = static_cast<std::uint32_t>(texts_.size());
        texts_.push_back({keys_.size(), text.size()});
        keys_ += text;
        states_.emplace_back();
        slots_[i] = (static_cast<std::uint64_t>(tag) << 32) | (index + 1U);
        if (texts_.size() * 2 > slots_.size()) grow();
        return index;
      }
      const auto index = static_cast<std::uint32_t>(slot & 0xFFFFFFFFU) - 1U;
      if ((slot >> 32) == tag && nodeText(index) == text) return index;
    }
  }

  void grow() {
    Array<std::uint64_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint64_t slot : old) {
      if (slot == 0) continue;
      const std::string_view text = nodeText(static_cast<std::uint32_t>(slot & 0xFFFFFFFFU) - 1U);
      std::size_t i = hashBytes(text.data(), text.size()) & mask;
      while (slots_[i] != 0) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }

  void addConnector(std::uint32_t source, std::uint32_t target, std::int64_t delay,
                    bool repeatedKey);
  void indexConnectorsBySource();
  WalkOutcome updateSurfaceTimes(std::uint32_t start, std::int64_t time, std::string& failure);
  void leavePath();
  bool arriveAlong(const Connector& c, std::int64_t time, std::int64_t& arrival,
                   std::string& failure) const;

  template <typename T>
  using Array = std::vector<T>;

  HoleList& points_;
  Array<std::uint64_t> slots_;  // hash tag << 32 | node index + 1; 0 is empty
  std::string keys_;            // every node's text, one after the other
  Array<NodeText> texts_;
  Array<NodeState> states_;
  Array<Connector> connectors_;
  Array<std::uint32_t> edges_;                   // connector indices grouped by source
  std::vector<std::uint32_t> order_;             // hole keys in order of first appearance
  std::vector<HoleTimes::KeyRange> orderTexts_;  // and where their texts lie
  std::vector<std::uint32_t> startHoles_;        // holes tied from themselves, in list order
  std::vector<std::uint32_t> startNodes_;        // their key's node, or kNone
  std::unordered_map<std::uint64_t, std::uint32_t> repeatedPairs_;
  std::vector<Frame> stack_;
  std::size_t steps_ = 0;  // ties followed by the walk so far
  std::string scratch_;
  std::uint32_t recentKeys_[kRecentKeys] = {kNone, kNone, kNone, kNone};
};

void TimingRun::addConnector(std::uint32_t source, std::uint32_t target, std::int64_t delay,
                             bool repeatedKey) {
  NodeState& t = states_[target];
  if (repeatedKey) {
    // A second record of one key: a tie from the same source shares the entry, keeps
    // its place and takes the later delay.
    std::uint32_t existing = kNone;
    const std::uint64_t pair = (static_cast<std::uint64_t>(source) << 32) | target;
    if (t.firstConnector != kNone && connectors_[t.firstConnector].source == source) {
      existing = t.firstConnector;
    } else if (const auto it = repeatedPairs_.find(pair); it != repeatedPairs_.end()) {
      existing = it->second;
    }
    if (existing != kNone) {
      connectors_[existing].time = 0;
      connectors_[existing].delay = delay;
      return;
    }
    repeatedPairs_.emplace(pair, static_cast<std::uint32_t>(connectors_.size()));
  }
  if (t.firstConnector == kNone) t.firstConnector = static_cast<std::uint32_t>(connectors_.size());
  connectors_.push_back(Connector{source, target, 0, delay});
}

void TimingRun::build(const DiagnosticSink& diagnostics) {
  // Hashes are worked out a few holes ahead so that the table slots they land on
  // are already in the cache when the hole's turn comes.
  Pending pending[kLookahead];
  const std::size_t count = points_.size();
  const auto lookAhead = [&](std::size_t j) {
    if (j >= count) return;
    // The records further ahead are fetched too: the texts and the delay sit in the
    // first four cache lines of a record, and the hardware does not guess that stride.
    if (j + kLookahead < count) prefetchRecordStart(points_[j + kLookahead]);
    if (!isValid(points_[j])) return;
    Pending& p = pending[j % kLookahead];
    lookAt(points_[j], p);
    prefetch(p.keyHash);
  };
  for (std::size_t j = 0; j < std::min(count, kLookahead); ++j) lookAhead(j);

  for (std::size_t i = 0; i < count; ++i) {
    const BlastHole& hole = points_[i];
    if (!isValid(hole)) {
      if (isOwnSource(hole)) {
        startHoles_.push_back(static_cast<std::uint32_t>(i));
        startNodes_.push_back(kNone);  // found once every tie is in
      }
      if (diagnostics) {
        std::string line = "Invalid point data: blast \"";
        line += hole.entityName.view();
        line += "\", hole \"";
        line += hole.holeID.view();
        line += "\", tied from \"";
        line += hole.fromHoleID.view();
        line += "\"";
        diagnostics(line);
      }
      lookAhead(i + kLookahead);
      continue;
    }
    Pending& p = pending[i % kLookahead];
    const std::uint32_t target = findNode(p.key, p.keyHash, true);
    const std::uint32_t source = sourceNode(hole.fromHoleID);
    recentKeys_[i % kRecentKeys] = target;
    lookAhead(i + kLookahead);
    const bool repeatedKey = states_[target].firstHole != kNone;
    if (!repeatedKey) {
      states_[target].firstHole = static_cast<std::uint32_t>(i);
      order_.push_back(target);
      orderTexts_.push_back({texts_[target].offset, texts_[target].length});
    }
    states_[target].hasTime = false;
    // Nodes are texts, so a hole tied from itself has the same node twice.
    if (source == target) {
      startHoles_.push_back(static_cast<std::uint32_t>(i));
      startNodes_.push_back(target);
    }
    addConnector(source, target, hole.timingDelayMilliseconds, repeatedKey);
  }
  // Start holes that are not valid may still have ties leaving their key.
  for (std::size_t s = 0; s < startHoles_.size(); ++s) {
    if (startNodes_[s] != kNone) continue;
    const BlastHole& hole = points_[startHoles_[s]];
    const std::string_view key = holeKey(hole);
    startNodes_[s] = findNode(key, hashBytes(key.data(), key.size()), false);
  }
  indexConnectorsBySource();
}

void TimingRun::indexConnectorsBySource() {
  Array<std::uint32_t> counts(states_.size() + 1, 0);
  for (const Connector& c : connectors_) ++counts[c.source + 1];
  for (std::size_t n = 0; n < states_.size(); ++n) counts[n + 1] += counts[n];
  for (std::size_t n = 0; n < states_.size(); ++n) {
    states_[n].edgeBegin = counts[n];
    states_[n].edgeEnd = counts[n];
  }
  edges_.resize(connectors_.size());
  for (std::uint32_t c = 0; c < connectors_.size(); ++c) {
    edges_[states_[connectors_[c].source].edgeEnd++] = c;
  }
}

bool TimingRun::arriveAlong(const Connector& c, std::int64_t time, std::int64_t& arrival,
                            std::string& failure) const {
  if (!__builtin_add_overflow(time, c.delay, &arrival)) return true;
  failure = "the firing time of " + std::string(nodeText(c.target)) + " is out of range";
  return false;
}

void TimingRun::leavePath() {
  for (const Frame& f : stack_) states_[f.node].onPath = false;
  stack_.clear();
}

// Passes `time`, the firing time of `start`, on along every tie out of it, depth
// first, never visiting a key twice on one path. Gives up once the whole walk has
// followed more ties than its allowance.
WalkOutcome TimingRun::updateSurfaceTimes(std::uint32_t start, std::int64_t time,
                                          std::string& failure) {
  const std::size_t allowance = 2 * connectors_.size() + kWalkAllowance;
  stack_.clear();
  stack_.push_back({start, states_[start].edgeBegin, time});
  states_[start].onPath = true;
  while (!stack_.empty()) {
    Frame& frame = stack_.back();
    if (frame.nextEdge == states_[frame.node].edgeEnd) {
      states_[frame.node].onPath = false;
      stack_.pop_back();
      continue;
    }
    if (++steps_ > allowance) {
      leavePath();
      return WalkOutcome::TooLong;
    }
    Connector& c = connectors_[edges_[frame.nextEdge++]];
    NodeState& target = states_[c.target];
    // A tie back into the path, such as a start hole's tie from itself, is not
    // followed, so its arrival is never worked out.
    if (target.onPath) continue;
    std::int64_t arrival = 0;
    if (!arriveAlong(c, frame.time, arrival, failure)) {
      leavePath();
      return WalkOutcome::OutOfRange;
    }
    if (arrival < c.time || c.time == 0) {
      c.time = arrival;
      target.time = arrival;
      target.hasTime = true;
      target.onPath = true;
      stack_.push_back({c.target, target.edgeBegin, arrival});
    }
  }
  return WalkOutcome::Done;
}

WalkOutcome TimingRun::timeStartHoles(std::string& failure) {
  for (std::size_t s = 0; s < startHoles_.size(); ++s) {
    const std::uint32_t node = startNodes_[s];
    if (node == kNone) continue;  // no hole has this key and no tie leaves it
    const std::int64_t delay = points_[startHoles_[s]].timingDelayMilliseconds;
    NodeState& n = states_[node];
    if (n.firstHole != kNone && (!n.hasTime || delay < n.time)) {
      n.time = delay;
      n.hasTime = true;
    }
    const WalkOutcome outcome = updateSurfaceTimes(node, delay, failure);
    if (outcome != WalkOutcome::Done) return outcome;
  }
  return WalkOutcome::Done;
}

// Every key's earliest arrival: the smallest start delay plus tie delays over the
// chains of ties from the start holes. A depth-first walk from the start holes (in
// list order, ties in the order of their targets) puts the keys in an order in which
// every tie runs forward, except the ties it finds leading back into a key on its
// current chain: those close a loop and are left out. One pass in that order then
// settles every key.
bool TimingRun::timeByEarliestArrival(std::string& failure) {
  enum : std::uint8_t { kUnseen, kOnChain, kFinished };
  std::vector<std::uint8_t> mark(states_.size(), kUnseen);
  std::vector<std::uint8_t> closesLoop(edges_.size(), 0);
  std::vector<std::uint32_t> finished;
  finished.reserve(states_.size());
  for (NodeState& n : states_) n.hasTime = false;

  for (const std::uint32_t root : startNodes_) {
    if (root == kNone || mark[root] != kUnseen) continue;
    stack_.clear();
    stack_.push_back({root, states_[root].edgeBegin, 0});
    mark[root] = kOnChain;
    while (!stack_.empty()) {
      Frame& frame = stack_.back();
      if (frame.nextEdge == states_[frame.node].edgeEnd) {
        mark[frame.node] = kFinished;
        finished.push_back(frame.node);
        stack_.pop_back();
        continue;
      }
      const std::uint32_t edge = frame.nextEdge++;
      const std::uint32_t target = connectors_[edges_[edge]].target;
      if (mark[target] == kOnChain) {
        closesLoop[edge] = 1;
      } else if (mark[target] == kUnseen) {
        mark[target] = kOnChain;
        stack_.push_back({target, states_[target].edgeBegin, 0});
      }
    }
  }

  for (std::size_t s = 0; s < startHoles_.size(); ++s) {
    if (startNodes_[s] == kNone) continue;
    const std::int64_t delay = points_[startHoles_[s]].timingDelayMilliseconds;
    NodeState& n = states_[startNodes_[s]];
    if (!n.hasTime || delay < n.time) {
      n.time = delay;
      n.hasTime = true;
    }
  }
  for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
    const NodeState& from = states_[*it];
    if (!from.hasTime) continue;
    for (std::uint32_t edge = from.edgeBegin; edge < from.edgeEnd; ++edge) {
      if (closesLoop[edge]) continue;
      const Connector& c = connectors_[edges_[edge]];
      std::int64_t arrival = 0;
      if (!arriveAlong(c, from.time, arrival, failure)) return false;
      NodeState& target = states_[c.target];
      if (!target.hasTime || arrival < target.time) {
        target.time = arrival;
        target.hasTime = true;
      }
    }
  }
  return true;
}

HoleTimes TimingRun::result() {
  HoleTimes times(std::move(keys_), std::move(orderTexts_));
  for (std::size_t k = 0; k < order_.size(); ++k) {
    if (k + kLookahead < order_.size()) {
      __builtin_prefetch(&points_[states_[order_[k + kLookahead]].firstHole].holeTime, 1);
    }
    const NodeState& n = states_[order_[k]];
    const std::optional<std::int64_t> time = n.hasTime ? std::optional(n.time) : std::nullopt;
    points_[n.firstHole].holeTime = time;
    times.setTime(k, time);
  }
  return times;
}

}  // namespace

std::optional<HoleTimes> calculateTimes(HoleList& points, const DiagnosticSink& diagnostics) {
  TimingRun run(points);
  run.build(diagnostics);
  std::string failure;
  WalkOutcome outcome = run.timeStartHoles(failure);
  if (outcome == WalkOutcome::TooLong) {
    outcome = run.timeByEarliestArrival(failure) ? WalkOutcome::Done : WalkOutcome::OutOfRange;
  }
  if (outcome == WalkOutcome::OutOfRange) {
    if (diagnostics) diagnostics("Error in calculateTimes: " + failure);
    return std::nullopt;
  }
  return run.result();
}

}  // namespace pelta
