// The page's view of the service's change number: the highest seen in any
// answer and the highest applied to the local database by the sync.

export type SeqObserver = (seq: number) => void;

export class ServerSeqTracker {
  ultimoSeqVisto = 0;
  cursorLocal = 0;
  private readonly observers = new Set<SeqObserver>();

  get atrasado(): boolean {
    return this.ultimoSeqVisto > this.cursorLocal;
  }

  /** Reads `seq` from an answer; true when it is newer than the applied cursor. */
  observe(answer: unknown): boolean {
    if (typeof answer !== "object" || answer === null || Array.isArray(answer)) return false;
    const raw = (answer as { seq?: unknown }).seq;
    const seq = typeof raw === "string" && raw.trim() !== "" ? Number(raw) : raw;
    if (typeof seq !== "number" || !Number.isFinite(seq) || seq <= 0) return false;
    if (seq > this.ultimoSeqVisto) this.ultimoSeqVisto = seq;
    if (seq <= this.cursorLocal) return false;
    for (const observer of [...this.observers]) {
      try {
        observer(seq);
      } catch {
        // one observer failing must not keep the others from hearing it
      }
    }
    return true;
  }

  markApplied(seq: number): void {
    if (!Number.isFinite(seq) || seq < this.cursorLocal) return;
    this.cursorLocal = seq;
    if (this.ultimoSeqVisto < seq) this.ultimoSeqVisto = seq;
  }

  onNewer(observer: SeqObserver): () => void {
    this.observers.add(observer);
    return () => this.observers.delete(observer);
  }

  clock(): { cursorLocal: number; ultimoSeqVisto: number; atrasado: boolean } {
    return { cursorLocal: this.cursorLocal, ultimoSeqVisto: this.ultimoSeqVisto, atrasado: this.atrasado };
  }
}
