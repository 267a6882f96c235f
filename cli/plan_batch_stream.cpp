// The input is read in blocks of whole records; a block is answered by
// one of the workers (or, with one job, right away) and the blocks are
// written in the order they were read, at most a few per worker in hand,
// so that memory stays the same whatever the input's length.
#include <sched.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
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

// Bytes read at a time.
constexpr std::size_t kReadSize = 1 << 18;
// A block for a worker: this many records, or bytes.
constexpr std::size_t kBlockRecords = 4096;
constexpr std::size_t kBlockBytes = 1 << 20;

// Whole records and, once answered, their lines.
struct Block {
  struct Piece {
    std::size_t start = 0, end = 0;  // the record with its line end
    bool too_long = false;
  };
  std::string bytes;
  std::vector<Piece> pieces;
  std::string out;
  std::uint64_t answered = 0;
  bool done = false;
};

std::string_view WithoutLineEnd(std::string_view record) {
  if (!record.empty() && record.back() == '\n') record.remove_suffix(1);
  if (!record.empty() && record.back() == '\r') record.remove_suffix(1);
  return record;
}

void Answer(const PlanBatch& batch, std::size_t limit, Block& block, BatchScratch& scratch) {
  block.out.clear();
  for (const Block::Piece& piece : block.pieces) {
    if (piece.too_long) {
      batch.AppendTooLong(limit, block.out);
      continue;
    }
    std::string_view record =
        std::string_view(block.bytes).substr(piece.start, piece.end - piece.start);
    if (batch.AnswerRecord(WithoutLineEnd(record), scratch, block.out)) ++block.answered;
  }
}

// Workers that answer blocks, handed out in order and taken back in order.
class Workers {
 public:
  Workers(const PlanBatch& batch, std::size_t limit, unsigned count)
      : batch_(batch), limit_(limit) {
    for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
  }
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
  void WaitFor(Block& block) {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return block.done; });
  }

 private:
  void Work() {
    BatchScratch scratch;
    for (;;) {
      Block* block;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        block = queue_.front();
        queue_.pop_front();
      }
      Answer(batch_, limit_, *block, scratch);
      {
        std::lock_guard lock(mutex_);
        block->done = true;
      }
      finished_.notify_all();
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

// Reads the input, cuts it into records and hands blocks of them on; the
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
  // A record cut from the current block's bytes (or one too long, which has
  // no bytes left); false once the batch must stop.
  bool TakeRecord(std::size_t start, std::size_t end, bool too_long);
  // The current block to its worker, or answered here; false once the
  // output cannot be written.
  bool Hand(bool last);
  bool WriteOldest();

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
  std::unique_ptr<Workers> workers_;
  BatchScratch scratch_;
};

bool BatchRun::TakeRecord(std::size_t start, std::size_t end, bool too_long) {
  if (has_header_) {
    ++read_;
    block_->pieces.push_back({start, end, too_long});
    return true;
  }
  std::string_view bytes = block_->bytes;
  if (too_long) {
    refused_ = true;
    batch_.RefuseLongHeader(options_.max_record);
    Say(batch_.refusal());
    return false;
  }
  std::string_view record = WithoutLineEnd(bytes.substr(start, end - start));
  if (plan::Trim(record).empty()) return true;
  if (!batch_.TakeHeader(record)) {
    refused_ = true;
    Say(batch_.refusal());
    return false;
  }
  has_header_ = true;
  std::string header;
  batch_.AppendHeader(record, header);
  if (options_.jobs > 1)
    workers_ = std::make_unique<Workers>(batch_, options_.max_record, options_.jobs);
  return Write(header);
}

bool BatchRun::WriteOldest() {
  Block& oldest = *in_hand_.front();
  workers_->WaitFor(oldest);
  answered_ += oldest.answered;
  bool written = Write(oldest.out);
  in_hand_.pop_front();
  return written;
}

bool BatchRun::Hand(bool last) {
  if (block_->pieces.empty() && !last) return true;
  if (!workers_) {
    Answer(batch_, options_.max_record, *block_, scratch_);
    answered_ += block_->answered;
    block_->pieces.clear();
    block_->answered = 0;
    return Write(block_->out);
  }
  if (!block_->pieces.empty()) {
    Block* given = block_.get();
    in_hand_.push_back(std::move(block_));
    block_ = std::make_unique<Block>();
    workers_->Give(given);
  }
  while (!in_hand_.empty() && (last || in_hand_.size() > 2 * options_.jobs))
    if (!WriteOldest()) return false;
  return true;
}

BatchEnd BatchRun::Run() {
  plan::CsvRecordEnds ends;
  std::string skipped;    // the bytes read while a record too long is passed over
  std::size_t start = 0;  // where the record being cut begins in the block
  bool skipping = false;
  bool first = true;
  bool read_failed = false;
  for (bool more = true; more && !refused_ && !write_failed_;) {
    std::string& bytes = skipping ? skipped : block_->bytes;
    std::size_t old = skipping ? 0 : bytes.size();
    bytes.resize(old + kReadSize);
    std::size_t got = std::fread(bytes.data() + old, 1, kReadSize, in_);
    bytes.resize(old + got);
    if (got < kReadSize) {
      more = false;
      read_failed = std::ferror(in_) != 0;
    }
    std::size_t from = old;
    if (first && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) start = from = 3;
    first = false;
    ends.Look(std::string_view(bytes).substr(from));
    for (std::size_t end; (end = ends.Next()) != std::string_view::npos;) {
      end += from;
      if (skipping) {
        // The rest of the skipped bytes begin the block.
        skipping = false;
        if (!TakeRecord(0, 0, true)) break;
        block_->bytes.assign(skipped, end);
        start = 0;
        from = 0;
        ends.Look(block_->bytes);
        continue;
      }
      if (!TakeRecord(start, end, false)) break;
      start = end;
    }
    if (refused_ || write_failed_) break;
    std::string& block_bytes = block_->bytes;
    if (!skipping && block_bytes.size() - start > options_.max_record) {
      skipping = true;
      block_bytes.resize(start);
    }
    if (block_->pieces.size() >= kBlockRecords || block_bytes.size() >= kBlockBytes || !more ||
        skipping) {
      // The record begun goes on in the next block.
      std::string rest = skipping ? std::string() : block_bytes.substr(start);
      if (!Hand(false)) break;
      block_->bytes = std::move(rest);
      block_->pieces.clear();
      start = 0;
    }
  }
  if (!refused_ && !write_failed_) {
    // The last record, without its line end.
    std::string_view bytes = block_->bytes;
    if (skipping)
      TakeRecord(0, 0, true);
    else if (start < bytes.size())
      TakeRecord(start, bytes.size(), false);
  }
  if (!refused_ && !write_failed_) Hand(true);
  if (!write_failed_ && std::fflush(out_) != 0) {
    write_failed_ = true;
    Say(std::string("cannot write the output: ") + std::strerror(errno));
  }
  // The workers finish what they hold before the blocks go.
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
  BatchRun run(in, out, err, messages, options);
  return run.Run();
}

}  // namespace savings
