import { NoteVersionConflictError } from "../api/note-errors";
import type { NoteVersionConflict } from "../api/note-records";

export type SaveKind = "title" | "body";

/** How long a change waits before it is saved; the longest wait equals it, so typing on still saves this often. */
export const SAVE_DELAY_MS: Record<SaveKind, number> = { title: 400, body: 800 };

export interface SaverDeps {
  saveTitle(id: number, title: string, info: string, baseVersion: number | undefined): Promise<{ version: number }>;
  saveBody(id: number, description: string, baseVersion: number | undefined): Promise<{ version: number }>;
  /** A save went through with these fields. */
  onSaved(kind: SaveKind, id: number, fields: { title?: string; info?: string; description?: string }): void;
  onError(kind: SaveKind): void;
  onStateChange(state: { dirty: boolean; saving: boolean }): void;
}

export interface SaverStart {
  id: number;
  title: string;
  info: string;
  body: string;
  version: number;
  titleDirty?: boolean;
  bodyDirty?: boolean;
}

/**
 * The autosave of one open note: each change is saved after its pause, the
 * saves run one at a time in order through one chain, each reads the text
 * and the base version when it runs, and a refused stale save stops saving.
 */
export class NoteSaver {
  id: number;
  title: string;
  info: string;
  body: string;
  version: number;
  private marks: Record<SaveKind, boolean>;
  private saving = false;
  private conflicted = false;
  private disabled = false;
  private timers: Partial<Record<SaveKind, ReturnType<typeof setTimeout>>> = {};
  private chain: Promise<void> = Promise.resolve();
  private conflictListener: ((conflict: NoteVersionConflict) => void) | null = null;

  constructor(
    private readonly deps: SaverDeps,
    start: SaverStart,
  ) {
    this.id = start.id;
    this.title = start.title;
    this.info = start.info;
    this.body = start.body;
    this.version = start.version;
    this.marks = { title: !!start.titleDirty, body: !!start.bodyDirty };
  }

  /** Who hears of a refused stale save; returns the removal. */
  onConflict(listener: (conflict: NoteVersionConflict) => void): () => void {
    this.conflictListener = listener;
    return () => {
      if (this.conflictListener === listener) this.conflictListener = null;
    };
  }

  get dirty(): boolean {
    return this.marks.title || this.marks.body;
  }
  get isSaving(): boolean {
    return this.saving;
  }
  marked(kind: SaveKind): boolean {
    return this.marks[kind];
  }

  /** The body as the editor opened it (its own serialisation), accepted without saving. */
  acceptOpened(body: string): void {
    this.body = body;
  }

  editTitle(title: string): void {
    this.title = title;
    this.mark("title");
  }

  editBody(body: string): void {
    this.body = body;
    this.mark("body");
  }

  /** The note got its real id (and the version it was created with): what was typed meanwhile is saved. */
  setId(id: number, version: number): void {
    this.id = id;
    this.version = version;
    this.resume();
  }

  /** Schedules the saves of whatever is marked (edits restored from before the note had an id). */
  resume(): void {
    for (const kind of ["title", "body"] as const) if (this.marks[kind]) this.schedule(kind);
  }

  /** Taken by someone's lock: what waits is sent now. Any other reason (archive, trash, banners): what waits is dropped. */
  setDisabled(disabled: boolean, reason: "lock" | "other" = "other"): void {
    if (disabled && !this.disabled) {
      if (reason === "lock") this.sendWaiting();
      else this.cancel();
    }
    this.disabled = disabled;
  }

  /** Waiting saves are sent at once. */
  sendWaiting(): void {
    for (const kind of ["title", "body"] as const) {
      if (this.timers[kind] === undefined) continue;
      clearTimeout(this.timers[kind]);
      delete this.timers[kind];
      this.enqueue(kind, false);
    }
  }

  cancel(): void {
    for (const kind of ["title", "body"] as const) clearTimeout(this.timers[kind]);
    this.timers = {};
  }

  /** The editor ends: waiting saves are cancelled and the marked edits sent at once, quietly. */
  end(): void {
    this.cancel();
    if (this.disabled || this.conflicted || this.id <= 0) return;
    for (const kind of ["title", "body"] as const) if (this.marks[kind]) this.enqueue(kind, true);
  }

  /** Settles when every save queued so far has settled. */
  idle(): Promise<void> {
    return this.chain;
  }

  private mark(kind: SaveKind): void {
    this.marks[kind] = true;
    this.schedule(kind);
    this.report();
  }

  private schedule(kind: SaveKind): void {
    if (this.id <= 0 || this.disabled || this.conflicted) return;
    this.saving = true;
    // the first change of a pause starts the wait; later ones ride along, so one save leaves per wait
    if (this.timers[kind] !== undefined) return;
    this.timers[kind] = setTimeout(() => {
      delete this.timers[kind];
      this.enqueue(kind, false);
    }, SAVE_DELAY_MS[kind]);
  }

  private enqueue(kind: SaveKind, quiet: boolean): void {
    this.chain = this.chain.then(() => this.run(kind, quiet));
  }

  private async run(kind: SaveKind, quiet: boolean): Promise<void> {
    if (this.conflicted || this.id <= 0 || !this.marks[kind]) return;
    const id = this.id;
    const sent = kind === "title" ? { title: this.title, info: this.info } : { description: this.body };
    try {
      const answer =
        kind === "title" ? await this.deps.saveTitle(id, sent.title!, sent.info!, this.baseVersion()) : await this.deps.saveBody(id, sent.description!, this.baseVersion());
      if (typeof answer?.version === "number") this.version = answer.version;
      const unchanged = kind === "title" ? this.title === sent.title && this.info === sent.info : this.body === sent.description;
      if (unchanged) this.marks[kind] = false;
      if (!this.dirty && this.timers.title === undefined && this.timers.body === undefined) this.saving = false;
      this.deps.onSaved(kind, id, sent);
    } catch (failure) {
      if (failure instanceof NoteVersionConflictError) {
        this.conflicted = true;
        this.cancel();
        this.version = failure.conflict.current_version;
        this.saving = false;
        this.conflictListener?.(failure.conflict);
      } else {
        this.saving = false;
        if (!quiet) this.deps.onError(kind);
      }
    }
    this.report();
  }

  /** Every save says what it was based on, so the service refuses a stale one (the same owner in two tabs too). */
  private baseVersion(): number | undefined {
    return this.version > 0 ? this.version : undefined;
  }

  private report(): void {
    this.deps.onStateChange({ dirty: this.dirty, saving: this.saving });
  }
}
