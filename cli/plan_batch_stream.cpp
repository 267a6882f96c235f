// The main thread reads the input in blocks of whole records, found by
// looking for the last record end in what was read (one pass over the bytes
// for quotes and one backwards for a line feed, unless the bytes hold a
// quote), and writes the blocks' lines in the order they were read; the
// workers cut the blocks into records, answer them and write their lines
// into the block. Blocks are kept and used again, a few per worker in hand,
// so that memory stays the same whatever the input's length and no row
// costs an allocation or a lock.
#include <malloc.h>
#include <sched.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "cli/plan_batch.h"
#include "cli/printable.h"
#include "plan/plan_csv.h"
#include "plan/plan_read.h"

namespace savings {

unsigned UsableCpus() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  int count = CPU_COUNT(&set);
  return count > 0 ? static_cast<unsigned>(count) : 1;
}

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Bytes read at a time. A record still open where a read ends is measured
// against the record limit there, so the reads keep this size.
constexpr std::size_t kReadSize = 1 << 18;
// A block is handed on once it holds this many bytes of whole records, so
// after about every read: a few milliseconds of a worker's time, short
// enough that the workers end together.
constexpr std::size_t kBlockBytes = 1 << 17;
// A worker stops once a block's lines hold this many bytes (short records
// under a wide header), and the rest of the block is answered as it is
// written, so that no block's lines grow without bound.
constexpr std::size_t kLinesBytes = 1 << 20;
// Blocks in hand for each worker. With two, a worker held up (the machine
// busy with other work) left the others idle, the oldest block not yet
// written and no room for a new one; with four they idled a fifth as long.
constexpr unsigned kBlocksPerWorker = 4;

// Whole records and, once answered, their lines.
struct Block {
  std::string bytes;                     // records with their line ends
  bool too_long_first = false;           // a record too long comes before them
  bool last = false;                     // the bytes after the last line end are a record
  std::size_t resume = 0;                // where answering goes on
  bool ended = false;                    // every record answered
  std::string out;                       // the lines of the records answered last
  std::uint64_t read = 0, answered = 0;  // of those records
  bool done = false;                     // the worker's turn is over
  bool out_of_memory = false;            // its answering ran out of memory

  void Reset() {
    bytes.clear();
    too_long_first = last = ended = done = false;
    resume = 0;
    out.clear();
  }
};

std::string_view WithoutLineEnd(std::string_view record) {
  if (!record.empty() && record.back() == '\n') record.remove_suffix(1);
  if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
  return record;
}

// The offset just past the last record end in `bytes` after `from`, where
// a record begins; npos for none.
std::size_t LastRecordEnd(std::string_view bytes, std::size_t from) {
  std::string_view rest = bytes.substr(from);
  if (std::memchr(rest.data(), '"', rest.size()) == nullptr) {
    // Without a quote every line feed ends a record.
    const void* line_feed = memrchr(rest.data(), '\n', rest.size());
    if (line_feed == nullptr) return npos;
    return static_cast<std::size_t>(static_cast<const char*>(line_feed) - bytes.data()) + 1;
  }
  plan::CsvRecordEnds ends;
  ends.Look(rest);
  std::size_t last = npos;
  for (std::size_t end; (end = ends.Next()) != npos;) last = from + end;
  return last;
}

// The block's records from where its answering stopped, until their lines
// hold kLinesBytes or the block has ended.
void Answer(const PlanBatch& batch, std::size_t limit, Block& block, BatchScratch& scratch) {
  block.out.clear();
  block.read = block.answered = 0;
  auto answer = [&](std::string_view record) {
    ++block.read;
    if (batch.AnswerRecord(WithoutLineEnd(record), scratch, block.out)) ++block.answered;
  };
  if (block.too_long_first) {
    block.too_long_first = false;
    ++block.read;
    batch.AppendTooLong(limit, block.out);
  }
  std::string_view bytes = block.bytes;
  std::size_t start = block.resume;
  if (std::memchr(bytes.data() + start, '"', bytes.size() - start) == nullptr) {
    // Without a quote, each record is cut as its end is found.
    while (start < bytes.size() && block.out.size() < kLinesBytes) {
      std::size_t length = plan::CutPlainRecord(bytes.substr(start), scratch.cells);
      ++block.read;
      if (batch.AnswerCutRecord(WithoutLineEnd(bytes.substr(start, length)), scratch, block.out))
        ++block.answered;
      start += length;
    }
    block.resume = start;
    block.ended = start == bytes.size();
    return;
  }
  plan::CsvRecordEnds ends;
  ends.Look(bytes.substr(start));
  for (std::size_t end; block.out.size() < kLinesBytes && (end = ends.Next()) != npos;) {
    end += block.resume;
    answer(bytes.substr(start, end - start));
    start = end;
  }
  block.resume = start;
  if (block.out.size() >= kLinesBytes && start < bytes.size()) return;
  if (block.last && start < bytes.size()) answer(bytes.substr(start));
  block.resume = bytes.size();
  block.ended = true;
}

// Workers that answer blocks, handed out in order and taken back in order.
class Workers {
 public:
  // As many of `count` threads as the system will start (a limit on
  // address space or threads may stop it short): see started(). Whatever
  // stops it (a thread refused, or no memory for one) is caught here, so
  // that those started are joined rather than left running.
  Workers(const PlanBatch& batch, std::size_t limit, unsigned count)
      : batch_(batch), limit_(limit) {
    try {
      for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
  }
  unsigned started() const { return static_cast<unsigned>(threads_.size()); }
  // Blocks not yet taken are left as they are.
  ~Workers() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  void Give(Block* block) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(block);
    }
    wake_.notify_one();
  }
  void WaitFor(const Block& block) {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return block.done; });
  }
  bool Done(const Block& block) {
    std::lock_guard lock(mutex_);
    return block.done;
  }

 private:
  void Work() {
    BatchScratch scratch;
    for (;;) {
      Block* block;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        block = queue_.front();
        queue_.pop_front();
      }
      try {
        Answer(batch_, limit_, *block, scratch);
      } catch (const std::bad_alloc&) {
        block->out_of_memory = true;
      }
      {
        std::lock_guard lock(mutex_);
        block->done = true;
      }
      finished_.notify_one();
    }
  }

  const PlanBatch& batch_;
  std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::deque<Block*> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// Reads the input, finds where its blocks end and hands them on; the
// header is taken here, before any block.
class BatchRun {
 public:
  BatchRun(std::FILE* in, std::FILE* out, std::FILE* err, TextEncoding messages,
           const BatchOptions& options)
      : in_(in), out_(out), err_(err), messages_(messages), options_(options) {}

  BatchEnd Run();

 private:
  void Say(const std::string& line) {
    std::fprintf(err_, "savings: --batch: %s\n", Printable(line, messages_).c_str());
  }
  bool Write(std::string_view bytes) {
    if (write_failed_) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) {
      write_failed_ = true;
      Say(std::string("cannot write the output: ") + std::strerror(errno));
    }
    return !write_failed_;
  }
  bool Stopped() const { return refused_ || write_failed_; }
  // A record before the header: blank, or the header; false once refused.
  bool TakeHeader(std::string_view record);
  // The workers, as many as will start.
  void StartWorkers();
  // The records of the block's bytes after `cut` up to the header; the
  // bytes before the record that follows it are dropped.
  bool CutHeader(std::size_t& cut);
  // A record longer than the batch takes; false when it was the header.
  bool TakeTooLong();
  std::unique_ptr<Block> NewBlock();
  // The block (its bytes whole records but for a last one) to a worker, or
  // answered here.
  bool Hand(std::unique_ptr<Block> block);
  // The oldest block's lines written (the rest of its records answered
  // here if its worker stopped short), the block kept for use again.
  bool WriteOldest();
  bool WriteBlock(Block& block);

  std::FILE* in_;
  std::FILE* out_;
  std::FILE* err_;
  TextEncoding messages_;
  BatchOptions options_;
  PlanBatch batch_;
  bool has_header_ = false;
  bool refused_ = false;
  bool write_failed_ = false;
  std::uint64_t read_ = 0, answered_ = 0;
  std::unique_ptr<Block> block_ = std::make_unique<Block>();
  std::deque<std::unique_ptr<Block>> in_hand_;
  std::vector<std::unique_ptr<Block>> spare_;
  std::unique_ptr<Workers> workers_;
  unsigned jobs_ = 1;  // the workers started
  BatchScratch scratch_;
};

bool BatchRun::TakeHeader(std::string_view record) {
  record = WithoutLineEnd(record);
  if (plan::Trim(record).empty()) return true;
  if (!batch_.TakeHeader(record)) {
    refused_ = true;
    Say(batch_.refusal());
    return false;
  }
  has_header_ = true;
  std::string header;
  batch_.AppendHeader(record, header);
  if (options_.jobs > 1) StartWorkers();
  return Write(header);
}

void BatchRun::StartWorkers() {
  workers_ = std::make_unique<Workers>(batch_, options_.max_record, options_.jobs);
  jobs_ = workers_->started();
  if (jobs_ < options_.jobs)
    Say("started " + std::to_string(jobs_) + " of the " + std::to_string(options_.jobs) +
        " threads asked for");
  // With none, the records are answered here.
  if (jobs_ == 0) workers_.reset();
}

bool BatchRun::CutHeader(std::size_t& cut) {
  std::string& bytes = block_->bytes;
  plan::CsvRecordEnds ends;
  std::size_t from = cut;
  ends.Look(std::string_view(bytes).substr(from));
  for (std::size_t end; !has_header_ && (end = ends.Next()) != npos;) {
    end += from;
    if (!TakeHeader(std::string_view(bytes).substr(cut, end - cut))) return false;
    cut = end;
  }
  bytes.erase(0, cut);
  cut = 0;
  return true;
}

bool BatchRun::TakeTooLong() {
  if (!has_header_) {
    refused_ = true;
    batch_.RefuseLongHeader(options_.max_record);
    Say(batch_.refusal());
    return false;
  }
  block_->too_long_first = true;
  return true;
}

std::unique_ptr<Block> BatchRun::NewBlock() {
  if (spare_.empty()) return std::make_unique<Block>();
  std::unique_ptr<Block> block = std::move(spare_.back());
  spare_.pop_back();
  block->Reset();
  return block;
}

bool BatchRun::WriteBlock(Block& block) {
  if (block.out_of_memory) throw std::bad_alloc();
  for (;;) {
    read_ += block.read;
    answered_ += block.answered;
    if (!Write(block.out)) return false;
    if (block.ended) return true;
    Answer(batch_, options_.max_record, block, scratch_);
  }
}

bool BatchRun::WriteOldest() {
  std::unique_ptr<Block> oldest = std::move(in_hand_.front());
  in_hand_.pop_front();
  workers_->WaitFor(*oldest);
  bool written = WriteBlock(*oldest);
  spare_.push_back(std::move(oldest));
  return written;
}

bool BatchRun::Hand(std::unique_ptr<Block> block) {
  if (!workers_) {
    Answer(batch_, options_.max_record, *block, scratch_);
    bool written = WriteBlock(*block);
    spare_.push_back(std::move(block));
    return written;
  }
  workers_->Give(block.get());
  in_hand_.push_back(std::move(block));
  while (!in_hand_.empty() &&
         (in_hand_.size() > kBlocksPerWorker * jobs_ || workers_->Done(*in_hand_.front())))
    if (!WriteOldest()) return false;
  return true;
}

BatchEnd BatchRun::Run() {
  plan::CsvRecordEnds skip_ends;  // while a record too long is passed over
  std::string skipped;            // the bytes read meanwhile
  std::size_t cut = 0;            // the block's bytes before it are whole records
  bool skipping = false;
  bool first = true;
  bool read_failed = false;
  for (bool more = true; more && !Stopped();) {
    std::string& bytes = skipping ? skipped : block_->bytes;
    std::size_t old = skipping ? 0 : bytes.size();
    bytes.resize(old + kReadSize);
    std::size_t got = std::fread(bytes.data() + old, 1, kReadSize, in_);
    bytes.resize(old + got);
    if (got < kReadSize) {
      more = false;
      read_failed = std::ferror(in_) != 0;
    }
    if (first && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) cut = 3;
    first = false;
    if (skipping) {
      skip_ends.Look(skipped);
      std::size_t end = skip_ends.Next();
      if (end == npos) continue;
      // The rest of the skipped bytes begin the block.
      skipping = false;
      if (!TakeTooLong()) break;
      block_->bytes.assign(skipped, end);
      cut = 0;
    }
    if (!has_header_ && !CutHeader(cut)) break;
    if (has_header_) {
      std::size_t end = LastRecordEnd(block_->bytes, cut);
      if (end != npos) cut = end;
    }
    if (Stopped()) break;
    if (block_->bytes.size() - cut > options_.max_record) {
      skipping = true;
      skip_ends = plan::CsvRecordEnds();
      skip_ends.Look(std::string_view(block_->bytes).substr(cut));
      skip_ends.Next();
      block_->bytes.resize(cut);
    }
    if (has_header_ && more && (cut >= kBlockBytes || skipping)) {
      // The record begun goes on in the next block.
      std::unique_ptr<Block> next = NewBlock();
      next->bytes.assign(block_->bytes, cut);
      block_->bytes.resize(cut);
      std::swap(block_, next);
      cut = 0;
      if (!Hand(std::move(next))) break;
    }
  }
  if (!Stopped()) {
    // The last record, perhaps without its line end.
    if (skipping) {
      if (has_header_ && !block_->bytes.empty()) {
        std::unique_ptr<Block> next = NewBlock();
        std::swap(block_, next);
        Hand(std::move(next));
      }
      if (!Stopped()) TakeTooLong();
    } else if (!has_header_) {
      TakeHeader(std::string_view(block_->bytes).substr(cut));
      block_->bytes.clear();
    }
  }
  if (!Stopped()) {
    block_->last = true;
    if (Hand(std::move(block_)))
      while (!in_hand_.empty())
        if (!WriteOldest()) break;
  }
  if (!write_failed_ && std::fflush(out_) != 0) {
    write_failed_ = true;
    Say(std::string("cannot write the output: ") + std::strerror(errno));
  }
  // The workers end their blocks before the blocks go.
  workers_.reset();
  in_hand_.clear();
  if (refused_) return {2, false};
  if (read_failed) Say("cannot read the input");
  if (!has_header_ && !read_failed) {
    Say("the CSV needs a header line");
    return {2, false};
  }
  if (!options_.quiet && has_header_ && !write_failed_)
    std::fprintf(err_, "savings: --batch: rows read %llu, answered %llu, without an answer %llu\n",
                 static_cast<unsigned long long>(read_), static_cast<unsigned long long>(answered_),
                 static_cast<unsigned long long>(read_ - answered_));
  if (read_failed || write_failed_) return {1, false};
  return {answered_ == read_ ? 0 : 1, true};
}

}  // namespace

BatchEnd RunPlanBatch(std::FILE* in, std::FILE* out, std::FILE* err, TextEncoding messages,
                      const BatchOptions& options) {
  // A closed pipe is a write that fails with EPIPE, said and ended, rather
  // than a signal that ends the process without a word.
  std::signal(SIGPIPE, SIG_IGN);
  // Each thread that allocates would otherwise get an arena of its own,
  // 64 MiB of address space each, which a limit on it (ulimit -v) soon
  // refuses; the workers allocate per block, not per row, so two arenas
  // do not hold them up.
  if (options.jobs > 1) mallopt(M_ARENA_MAX, 2);
  try {
    BatchRun run(in, out, err, messages, options);
    return run.Run();
  } catch (const std::bad_alloc&) {
    // The lines written so far stay written; an --output file is not put
    // in place.
    std::fputs("savings: --batch: out of memory\n", err);
    return {1, false};
  }
}

}  // namespace savings
