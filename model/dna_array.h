// A DNA's tokens: a vector of DNA tokens that knows when it may have changed.
//
// Reading through a const DNAArray is free. Every access that can change the tokens (the
// non-const element access and iterators, assignment, resize, insert, erase, push_back, swap,
// clear ...) drops the array's stamp back to 0, and so does copying or moving it. A stamp is a
// number the world gives the array (model::World::NextDnaStamp) when it caches something worked
// out from the tokens, such as the decoded form (model/decoded_dna.h): as long as the array
// still has that stamp, the tokens are the ones the cache was made from. Writers of a DNA need
// no bookkeeping of their own; the type catches them all.
//
// Copies start unstamped, so a stamp only ever comes from the world that holds the array and
// runs it, and a copy of one world's DNA in another can never pass for a version it does not
// hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace model {

struct DNAToken {
  int16_t type = 0;
  int16_t value = 0;
  friend bool operator==(const DNAToken&, const DNAToken&) = default;
};

// A DNA: element 0 exists and is never used; the first token is element 1.
class DNAArray {
 public:
  using Tokens = std::vector<DNAToken>;
  using value_type = DNAToken;
  using size_type = Tokens::size_type;
  using difference_type = Tokens::difference_type;
  using reference = Tokens::reference;
  using const_reference = Tokens::const_reference;
  using pointer = Tokens::pointer;
  using const_pointer = Tokens::const_pointer;
  using iterator = Tokens::iterator;
  using const_iterator = Tokens::const_iterator;

  DNAArray() = default;
  explicit DNAArray(size_type n) : t_(n) {}
  DNAArray(size_type n, const DNAToken& v) : t_(n, v) {}
  DNAArray(std::initializer_list<DNAToken> l) : t_(l) {}
  template <class It>
  DNAArray(It first, It last) : t_(first, last) {}

  DNAArray(const DNAArray& o) : t_(o.t_) {}
  DNAArray(DNAArray&& o) noexcept : t_(std::move(o.t_)) { o.stamp_ = 0; }
  DNAArray& operator=(const DNAArray& o) {
    t_ = o.t_;
    stamp_ = 0;
    return *this;
  }
  DNAArray& operator=(DNAArray&& o) noexcept {
    t_ = std::move(o.t_);
    stamp_ = 0;
    o.stamp_ = 0;
    return *this;
  }
  DNAArray& operator=(std::initializer_list<DNAToken> l) {
    t_ = l;
    stamp_ = 0;
    return *this;
  }

  // ---- reading ----
  size_type size() const { return t_.size(); }
  bool empty() const { return t_.empty(); }
  const DNAToken& operator[](size_type i) const { return t_[i]; }
  const DNAToken& at(size_type i) const { return t_.at(i); }
  const DNAToken* data() const { return t_.data(); }
  const DNAToken& front() const { return t_.front(); }
  const DNAToken& back() const { return t_.back(); }
  const_iterator begin() const { return t_.begin(); }
  const_iterator end() const { return t_.end(); }
  const_iterator cbegin() const { return t_.cbegin(); }
  const_iterator cend() const { return t_.cend(); }

  friend bool operator==(const DNAArray& a, const DNAArray& b) { return a.t_ == b.t_; }

  // ---- writing: every one of these may change the tokens ----
  DNAToken& operator[](size_type i) { return Changed()[i]; }
  DNAToken& at(size_type i) { return Changed().at(i); }
  DNAToken* data() { return Changed().data(); }
  DNAToken& front() { return Changed().front(); }
  DNAToken& back() { return Changed().back(); }
  iterator begin() { return Changed().begin(); }
  iterator end() { return Changed().end(); }

  void assign(size_type n, const DNAToken& v) { Changed().assign(n, v); }
  template <class It>
  void assign(It first, It last) {
    Changed().assign(first, last);
  }
  void assign(std::initializer_list<DNAToken> l) { Changed().assign(l); }
  void resize(size_type n) { Changed().resize(n); }
  void resize(size_type n, const DNAToken& v) { Changed().resize(n, v); }
  void push_back(const DNAToken& v) { Changed().push_back(v); }
  template <class... Args>
  DNAToken& emplace_back(Args&&... args) {
    return Changed().emplace_back(std::forward<Args>(args)...);
  }
  void pop_back() { Changed().pop_back(); }
  iterator insert(const_iterator pos, const DNAToken& v) { return Changed().insert(pos, v); }
  iterator insert(const_iterator pos, size_type n, const DNAToken& v) { return Changed().insert(pos, n, v); }
  template <class It>
  iterator insert(const_iterator pos, It first, It last) {
    return Changed().insert(pos, first, last);
  }
  iterator insert(const_iterator pos, std::initializer_list<DNAToken> l) { return Changed().insert(pos, l); }
  iterator erase(const_iterator pos) { return Changed().erase(pos); }
  iterator erase(const_iterator first, const_iterator last) { return Changed().erase(first, last); }
  void clear() { Changed().clear(); }
  void swap(DNAArray& o) noexcept {
    t_.swap(o.t_);
    stamp_ = 0;
    o.stamp_ = 0;
  }
  friend void swap(DNAArray& a, DNAArray& b) noexcept { a.swap(b); }
  // Capacity only: the tokens stay as they are.
  void reserve(size_type n) { t_.reserve(n); }

  // ---- the stamp ----
  // 0 when the tokens may have changed since the array last got a number.
  uint64_t stamp() const { return stamp_; }
  // Gives the array a number for its present tokens; only the world that holds it does this.
  void SetStamp(uint64_t s) { stamp_ = s; }

 private:
  Tokens& Changed() {
    stamp_ = 0;
    return t_;
  }

  Tokens t_;
  uint64_t stamp_ = 0;
};

}  // namespace model
