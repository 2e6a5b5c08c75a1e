// Results of work done once per file address for the life of the page: tiles
// of the same file share one request, and a failure is kept as none rather
// than retried on every scroll.

export class UrlResults<T> {
  private readonly finished = new Map<string, T | null>();
  private readonly running = new Map<string, Promise<T | null>>();

  /** The finished result for the address: undefined while none has finished. */
  peek(url: string): T | null | undefined {
    return this.finished.get(url);
  }

  /** The result for the address, producing it only when no earlier call has. */
  get(url: string, produce: () => Promise<T | null>): Promise<T | null> {
    if (this.finished.has(url)) return Promise.resolve(this.finished.get(url)!);
    const inFlight = this.running.get(url);
    if (inFlight) return inFlight;
    const work = produce()
      .catch(() => null)
      .then((result) => {
        this.finished.set(url, result);
        this.running.delete(url);
        return result;
      });
    this.running.set(url, work);
    return work;
  }
}
