// What the description editor knows about its text: the last text saved or
// received (the baseline), the texts it wrote itself (their echoes must not
// rebuild the editor). The editor
// component drives it; it holds no timers and no React state.
import { hasRichText } from "../../editor";

/** What the editor should do with a text that reached the cached card from outside. */
export type OutsideDecision = "ignore" | "replace";

export class DescriptionSync {
  private baseline: string;
  private readonly ownWrites = new Set<string>();
  constructor(initial: string) {
    this.baseline = initial;
  }

  get current(): string {
    return this.baseline;
  }

  /** The editor's own reading of a stored text: its normalised form is the baseline, not an edit. */
  adopt(text: string): void {
    this.baseline = text;
  }

  /** An edit: true when it differs from the baseline and so needs a save. */
  edited(text: string): boolean {
    if (text === this.baseline) return false;
    this.baseline = text;
    return true;
  }

  /** The text to store for a document (an empty document is stored as the empty text); both are remembered as own writes. */
  beginSave(serialised: string): string {
    const stored = hasRichText(serialised) ? serialised : "";
    this.ownWrites.add(serialised);
    this.ownWrites.add(stored);
    return stored;
  }

  /** A failed save: its texts are no longer echoes of ours. */
  failedSave(serialised: string, stored: string): void {
    this.ownWrites.delete(serialised);
    this.ownWrites.delete(stored);
  }

  /**
   * A text the cached card now holds, written elsewhere (another tab, another
   * person) or an echo of ours. `busy` is true while an edit waits for its
   * save or a save runs: the text is then left alone, since the save about to
   * land is newer than it and the person's typing must not be replaced.
   */
  outside(text: string | null | undefined, busy: boolean): OutsideDecision {
    // a copy without the field says nothing about the description
    if (text === undefined || text === null) return "ignore";
    if (this.ownWrites.has(text)) {
      this.ownWrites.delete(text);
      return "ignore";
    }
    if (busy) return "ignore";
    if (text === this.baseline || (!hasRichText(text) && !hasRichText(this.baseline))) return "ignore";
    // a cleared description is a change like any other: it empties the editor
    this.baseline = text;
    return "replace";
  }
}
