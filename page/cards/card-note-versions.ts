// Card-note edits queue up on the card's chain, each carrying the note version
// it was made on. When two are queued before the first answers, both carry the
// same base, and the second would be refused as a conflict with our own first
// edit. So each answer records "a write of ours based on version A produced B",
// and a queued edit based on A is sent based on B: a version someone else made
// never advances the base, so their edits still surface as conflicts. Kept in
// local storage so the edits still queued after a reload are sent right.
const STORAGE_KEY = "vorn:card-note-versions";
/** Steps kept per note: enough for a burst of queued edits. */
const KEPT_STEPS = 20;

type Steps = Record<string, Record<string, number>>;

function load(): Steps {
  try {
    const raw = globalThis.localStorage?.getItem(STORAGE_KEY);
    const parsed: unknown = raw ? JSON.parse(raw) : {};
    return parsed && typeof parsed === "object" && !Array.isArray(parsed) ? (parsed as Steps) : {};
  } catch {
    return {};
  }
}

export class CardNoteVersions {
  private steps: Steps = load();

  /** The version to send for an edit queued on `queued`: the end of our own writes' steps from it. */
  baseFor(noteId: number, queued: number | undefined): number | undefined {
    if (queued === undefined) return undefined;
    const steps: Record<string, number> = this.steps[noteId] ?? {};
    let base = queued;
    for (let seen = 0, next = steps[base]; next !== undefined && seen < KEPT_STEPS; seen++, next = steps[base]) base = next;
    return base;
  }

  /** Our write based on `from` left the note at `to`. */
  record(noteId: number, from: number | undefined, to: unknown): void {
    if (from === undefined || typeof to !== "number" || !Number.isFinite(to) || to <= from) return;
    const steps: Record<string, number> = { ...(this.steps[noteId] ?? {}), [from]: to };
    const kept = Object.keys(steps).map(Number).sort((a, b) => b - a).slice(0, KEPT_STEPS);
    this.steps = { ...this.steps, [noteId]: Object.fromEntries(kept.map((k) => [k, steps[k]])) };
    try {
      globalThis.localStorage?.setItem(STORAGE_KEY, JSON.stringify(this.steps));
    } catch {
      // storage full or denied: the steps still hold for this page's life
    }
  }
}
