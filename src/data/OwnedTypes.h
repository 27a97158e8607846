// Owned texts, file handles, arrays and the growable list.
//
// These value types own their resource and MOVE it: constructing or assigning
// one from another of its kind takes the resource over and leaves the source
// empty. Copies are deleted, so a deep copy is always an explicit call.
#pragma once

#include <cstdint>
#include <cstdio>
#include <new>
#include <utility>

// An owned, heap-allocated C text (array new); null means "no text".
class NewString {
 public:
  NewString() = default;
  // A text of |length| characters equal to fill.
  NewString(int length, char fill);
  NewString(NewString&& source) noexcept : text_(source.text_) { source.text_ = nullptr; }
  NewString& operator=(NewString&& source) noexcept;
  // Takes ownership of text (allocated with array new); no copy is made.
  NewString& operator=(char* text);
  NewString(const NewString&) = delete;
  NewString& operator=(const NewString&) = delete;
  ~NewString() { delete[] text_; }

  // A fresh copy of text; a null text gives the empty text "".
  static NewString Copy(const char* text);
  // A fresh copy of text; a null text gives no text.
  static NewString CopyOrNull(const char* text);

  // Equal when both have no text, or both have texts equal byte for byte.
  bool operator==(const NewString& other) const;
  bool operator!=(const NewString& other) const { return !(*this == other); }
  // Byte-wise (unsigned) order; a missing text sorts after every present one.
  bool operator<(const NewString& other) const;

  // Pointer to the character at offset, null when there is no text.
  char* Ptr(int offset = 0) const { return text_ ? text_ + offset : nullptr; }
  const char* Get() const { return text_; }
  // The text, or "" when there is none (never null).
  const char* CStr() const { return text_ ? text_ : ""; }
  bool IsNull() const { return text_ == nullptr; }
  bool IsEmptyText() const { return text_ == nullptr || text_[0] == '\0'; }
  // Gives up ownership.
  char* Release() {
    char* t = text_;
    text_ = nullptr;
    return t;
  }

 private:
  char* text_ = nullptr;
};

// An owned table of text pointers; the texts themselves are owned elsewhere.
class NewPString {
 public:
  explicit NewPString(int count);
  NewPString(NewPString&& source) noexcept : table_(source.table_), count_(source.count_) {
    source.table_ = nullptr;
    source.count_ = 0;
  }
  NewPString& operator=(NewPString&& source) noexcept;
  NewPString(const NewPString&) = delete;
  NewPString& operator=(const NewPString&) = delete;
  ~NewPString() { delete[] table_; }

  char** Table() const { return table_; }
  int Count() const { return count_; }
  char*& operator[](int i) { return table_[i]; }

 private:
  char** table_ = nullptr;
  int count_ = 0;
};

// True when the path names a regular file (symbolic links followed): not a
// folder, a FIFO, a socket or a device.
bool IsRegularFile(const char* path);

// Opens a file for reading ("rb"); null (errno set) when it cannot be opened
// or is not a regular file. A FIFO would block the open until someone
// writes to it and a device may never end, so neither is ever read; the
// check is made on the opened file itself.
FILE* OpenRegularFileForReading(const char* path);

// An owned C file handle, closed when the object is destroyed.
class FilePtr {
 public:
  FilePtr() = default;
  // A mode that only reads ("r", "rb") opens regular files only
  // (OpenRegularFileForReading); any other mode is fopen's.
  FilePtr(const char* name, const char* mode);
  explicit FilePtr(FILE* file) : file_(file) {}
  FilePtr(FilePtr&& source) noexcept : file_(source.file_) { source.file_ = nullptr; }
  FilePtr& operator=(FilePtr&& source) noexcept;
  FilePtr(const FilePtr&) = delete;
  FilePtr& operator=(const FilePtr&) = delete;
  ~FilePtr() { Close(); }

  FILE* Get() const { return file_; }
  // Hands the stream over to the caller.
  FILE* Release() {
    FILE* file = file_;
    file_ = nullptr;
    return file;
  }
  // Closes the stream; false when closing reported an error (data not written).
  bool Close();

 private:
  FILE* file_ = nullptr;
};

// An owned array of count default-constructed elements.
template <class T>
class txVector {
 public:
  txVector() = default;
  explicit txVector(int count) {
    if (count > 0) {
      data = new (std::nothrow) T[static_cast<std::size_t>(count)]();
      this->count = data ? count : 0;
    }
  }
  txVector(txVector&& source) noexcept : data(source.data), count(source.count) {
    source.data = nullptr;
    source.count = 0;
  }
  txVector& operator=(txVector&& source) noexcept {
    if (this != &source) {
      delete[] data;
      data = source.data;
      count = source.count;
      source.data = nullptr;
      source.count = 0;
    }
    return *this;
  }
  txVector(const txVector&) = delete;
  txVector& operator=(const txVector&) = delete;
  ~txVector() {
    delete[] data;
    data = nullptr;
    count = 0;
  }

  T* data = nullptr;
  int count = 0;
};

// One entry of a file pool.
struct poolFile {
  int size1 = 0;           // width of an image or 2D data, length of 1D data
  int size2 = 0;           // height, or the number of projections
  std::uint32_t type = 0;  // FileTypeCode of the file
  NewString name;
};

// A fresh copy of an entry (sizes, type and a copy of the name; an entry
// without a name gives the empty text).
poolFile CopyPoolFile(const poolFile& entry);

// What a list instance compares: whether an element differs from the list's
// default element (it is "used"), and the order of Sort.
template <class T>
struct EntryTraits;

template <>
struct EntryTraits<NewString> {
  static bool IsUsed(const NewString& e, const NewString& def) { return !(e == def); }
  static bool Less(const NewString& a, const NewString& b) { return a < b; }
};

template <>
struct EntryTraits<poolFile> {
  static bool IsUsed(const poolFile& e, const poolFile& def) { return !(e.name == def.name); }
  static bool Less(const poolFile& a, const poolFile& b) { return a.name < b.name; }
};

// The growable list. Every index argument is first replaced by its absolute
// value. The default element of every instance is T's default-constructed
// value, which owns no text and no data.
//
// Count() is the number of elements the list holds (At and Insert grow it
// exactly as far as they need). The storage behind it grows geometrically,
// so that a list filled one element after the other costs time linear in its
// length; the elements beyond Count() are default elements that no
// operation shows.
template <class T>
class tEntry {
 public:
  tEntry() = default;
  tEntry(tEntry&& source) noexcept
      : count_(source.count_), capacity_(source.capacity_), data_(source.data_) {
    source.count_ = 0;
    source.capacity_ = 0;
    source.data_ = nullptr;
  }
  tEntry& operator=(tEntry&& source) noexcept {
    if (this != &source) {
      delete[] data_;
      count_ = source.count_;
      capacity_ = source.capacity_;
      data_ = source.data_;
      source.count_ = 0;
      source.capacity_ = 0;
      source.data_ = nullptr;
    }
    return *this;
  }
  tEntry(const tEntry&) = delete;
  tEntry& operator=(const tEntry&) = delete;
  ~tEntry() {
    delete[] data_;
    data_ = nullptr;
    count_ = 0;
    capacity_ = 0;
  }

  int Count() const { return count_; }
  const T& Default() const { return default_; }

  // Element index, growing the list first when needed. When the list cannot
  // grow, a spare element (reset to the default) is returned and no list
  // changes.
  T& At(int index) {
    index = Abs(index);
    if (index < count_) return data_[index];
    if (!Grow(index + 1)) {
      static T spare;
      spare = T();
      return spare;
    }
    return data_[index];
  }
  T& operator[](int index) { return At(index); }
  // Element index of a list that must not grow: the default element past
  // the end.
  const T& operator[](int index) const {
    index = Abs(index);
    return index < count_ ? data_[index] : default_;
  }

  // The position of the last used element plus one.
  int GetUsedCount() const {
    if (!data_ || count_ < 1) return 0;
    for (int i = count_ - 1; i >= 0; --i)
      if (EntryTraits<T>::IsUsed(data_[i], default_)) return i + 1;
    return 0;
  }

  // Removes one element; the last element becomes the default.
  void Erase(int index) {
    index = Abs(index);
    if (index >= count_) return;
    for (int i = index; i + 1 < count_; ++i) data_[i] = std::move(data_[i + 1]);
    data_[count_ - 1] = T();
  }

  // Sets every element to the default; the count stays.
  void Erase() {
    for (int i = 0; i < count_; ++i) data_[i] = T();
  }

  // Removes, in one pass, every element for which drop(index) is true; the
  // others keep their order and move down, the elements freed at the end
  // become the default; the count stays. drop is asked once for each
  // element, in ascending order, before that element moves. The same as
  // erasing the dropped elements one by one, in linear time.
  template <class Drop>
  void EraseWhere(Drop drop) {
    int to = 0;
    for (int from = 0; from < count_; ++from) {
      if (drop(from)) continue;
      if (to != from) data_[to] = std::move(data_[from]);
      ++to;
    }
    for (; to < count_; ++to) data_[to] = T();
  }

  // Inserts the default element at index.
  void Insert(int index) { Insert(index, 1); }

  // Inserts n default elements at index in one pass: the same list as n
  // calls of Insert(index). Below the count, the elements from index on
  // move up by n and the list grows only as far as its used elements need
  // (unused elements at the end give way); at or beyond the count the list
  // grows to index + 1. Nothing changes for n < 1 or when the list cannot
  // grow.
  void Insert(int index, int n) {
    index = Abs(index);
    if (n < 1) return;
    if (index >= count_) {
      if (Grow(index + 1)) data_[index] = T();
      return;
    }
    const int used = GetUsedCount();
    if (index < used) {
      const long long need = static_cast<long long>(used) + n;
      if (need > INT32_MAX) return;
      if (need > count_ && !Grow(static_cast<int>(need))) return;
    }
    for (int i = count_ - 1; i - n >= index; --i) data_[i] = std::move(data_[i - n]);
    const int end = count_ - index < n ? count_ : index + n;
    for (int i = index; i < end; ++i) data_[i] = T();
  }

  // Sorts elements first..last (inclusive) ascending by heap sort; not stable.
  void Sort(int first, int last) {
    first = Abs(first);
    last = Abs(last);
    if (last > count_ - 1) last = count_ - 1;
    if (!data_ || first >= last) return;
    HeapSort(data_ + first, last - first + 1);
  }

 private:
  static int Abs(int i) { return i < 0 ? (i == INT32_MIN ? INT32_MAX : -i) : i; }

  // Makes the list newCount elements long. Storage grows by half of what it
  // has at least (less only when that much cannot be had); the elements it
  // adds beyond the count stay default until the count reaches them.
  bool Grow(int newCount) {
    if (newCount <= capacity_) {
      count_ = newCount;
      return true;
    }
    const long long ahead = static_cast<long long>(capacity_) + capacity_ / 2;
    const int wanted = ahead > newCount ? static_cast<int>(ahead < INT32_MAX ? ahead : INT32_MAX)
                                        : newCount;
    T* grown = new (std::nothrow) T[static_cast<std::size_t>(wanted)];
    int capacity = wanted;
    if (!grown && wanted > newCount) {
      grown = new (std::nothrow) T[static_cast<std::size_t>(newCount)];
      capacity = newCount;
    }
    if (!grown) return false;
    for (int i = 0; i < count_; ++i) grown[i] = std::move(data_[i]);
    delete[] data_;
    data_ = grown;
    count_ = newCount;
    capacity_ = capacity;
    return true;
  }

  // Heap sort on a[0..n-1], written with one-based positions.
  static void HeapSort(T* a, int n) {
    auto at = [a](int pos) -> T& { return a[pos - 1]; };
    auto siftDown = [&](int top, int end) {
      T moving = std::move(at(top));
      int parent = top;
      int child = 2 * parent;
      while (child <= end) {
        if (child < end && EntryTraits<T>::Less(at(child), at(child + 1))) ++child;
        if (!EntryTraits<T>::Less(moving, at(child))) break;
        at(parent) = std::move(at(child));
        parent = child;
        child = 2 * parent;
      }
      at(parent) = std::move(moving);
    };
    for (int top = n / 2; top >= 1; --top) siftDown(top, n);
    for (int end = n; end > 1; --end) {
      std::swap(at(1), at(end));
      siftDown(1, end - 1);
    }
  }

  int count_ = 0;
  // The elements allocated; those from count_ on are default elements.
  int capacity_ = 0;
  T default_{};
  T* data_ = nullptr;
};
