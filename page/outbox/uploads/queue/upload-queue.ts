// The background upload queue: one task at a time, progress in memory, status
// and session in "vorn-uploads" so an interrupted upload picks up after a
// reload from its last stored part.
import { StatusError } from "../../errors";
import type { MultipartSession } from "../multipart-session";
import { UPLOAD_FAILED, UPLOAD_PAUSED, UploadError } from "../upload-error";
import type { TaskLocks } from "./task-locks";
import type { UploadTaskStore } from "./task-store";
import type { UploadTargetHandler } from "./upload-targets";
import { sessionProgress, type UploadStatus, type UploadTarget, type UploadTask } from "./upload-task";

export const FILE_UNAVAILABLE = "O arquivo não está mais disponível. Selecione-o de novo.";
export const MAYBE_FINISHED = "O envio pode ter sido concluído. Confira os anexos do card antes de reenviar.";
export const UNKNOWN_UPLOAD_TASK = "Tarefa de upload desconhecida.";
const KEPT_FOR_MS = 7 * 24 * 3600 * 1000;

export interface UploadQueueDeps {
  store: UploadTaskStore;
  locks: TaskLocks;
  handlerFor: (kind: UploadTarget["kind"]) => UploadTargetHandler | undefined;
  abortSession: (session: MultipartSession) => Promise<void>;
  now?: () => number;
  makeId?: () => string;
  /** Asks the browser to keep the site's storage (the answer is not used). */
  persist?: () => Promise<unknown>;
}

interface Running {
  id: string;
  cancel: AbortController;
  pause: AbortController;
  pauseAsked: boolean;
  cancelAsked: boolean;
}

interface Waiter {
  resolve: (value: unknown) => void;
  reject: (error: unknown) => void;
}

export class UploadQueue {
  private tasks: readonly UploadTask[] = [];
  private readonly files = new Map<string, File>();
  private readonly listeners = new Set<() => void>();
  private readonly waiters = new Map<string, Waiter[]>();
  private running: Running | null = null;
  private runnerBusy = false;
  private started: Promise<void> | null = null;
  private readonly now: () => number;
  private readonly makeId: () => string;

  constructor(private readonly deps: UploadQueueDeps) {
    this.now = deps.now ?? Date.now;
    this.makeId = deps.makeId ?? (() => crypto.randomUUID());
  }

  // ---- observation ------------------------------------------------------------

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  /** The list as it is now; a new array after every change. */
  snapshot = (): readonly UploadTask[] => this.tasks;

  task(id: string): UploadTask | undefined {
    return this.tasks.find((t) => t.id === id);
  }

  private set(id: string, patch: Partial<UploadTask>): void {
    let changed: UploadTask | undefined;
    this.tasks = this.tasks.map((t) => (t.id === id ? (changed = { ...t, ...patch }) : t));
    if (!changed) return;
    if ("status" in patch || "multipart" in patch) {
      void this.deps.store.update(id, { status: changed.status, ...(changed.multipart ? { multipart: changed.multipart } : {}) });
    }
    for (const listener of this.listeners) listener();
  }

  private drop(id: string): void {
    this.tasks = this.tasks.filter((t) => t.id !== id);
    for (const listener of this.listeners) listener();
  }

  // ---- the outbox's port ------------------------------------------------------

  /** Settles when the task ends: resolved when done or canceled, rejected when it fails or is paused. */
  runTask(id: string): Promise<unknown> {
    const task = this.task(id);
    if (!task) return Promise.reject(new Error(UNKNOWN_UPLOAD_TASK));
    if (task.status === "done" || task.status === "canceled") return Promise.resolve(task);
    // a paused task answers at once as a deferral, so the outbox does not hang on it
    if (task.status === "paused" || task.status === "pausing") return Promise.reject(new StatusError(UPLOAD_PAUSED, 503));
    return new Promise((resolve, reject) => this.waiters.set(id, [...(this.waiters.get(id) ?? []), { resolve, reject }]));
  }

  private settle(id: string, outcome: { ok: true; value: unknown } | { ok: false; error: unknown }): void {
    const waiting = this.waiters.get(id) ?? [];
    this.waiters.delete(id);
    for (const w of waiting) {
      if (outcome.ok) w.resolve(outcome.value);
      else w.reject(outcome.error);
    }
  }

  // ---- operations -------------------------------------------------------------

  enqueue(file: File, target: UploadTarget): string {
    const task: UploadTask = {
      id: this.makeId(),
      fileName: file.name,
      size: file.size,
      mimeType: file.type,
      progress: 0,
      status: "queued",
      createdAt: this.now(),
      target,
      resumable: true,
    };
    this.files.set(task.id, file);
    this.tasks = [...this.tasks, task];
    for (const listener of this.listeners) listener();
    void this.deps.locks.claim(task.id);
    void this.deps.store.add(task, file).then((kept) => {
      if (!kept) this.set(task.id, { resumable: false });
    });
    this.kick();
    return task.id;
  }

  pause(id: string): void {
    const task = this.task(id);
    if (!task || !["queued", "uploading", "interrupted"].includes(task.status)) return;
    if (this.running?.id === id) {
      this.running.pauseAsked = true;
      this.set(id, { status: "pausing" });
      this.running.pause.abort();
      // an upload without a session cannot stop between parts: it stops now and starts over on resume
      if (!task.multipart) this.running.cancel.abort();
      return;
    }
    this.set(id, { status: "paused" });
    this.settle(id, { ok: false, error: new StatusError(UPLOAD_PAUSED, 503) });
  }

  resume(id: string): void {
    const task = this.task(id);
    if (!task || !["paused", "interrupted"].includes(task.status)) return;
    this.set(id, { status: "queued", error: undefined });
    this.kick();
  }

  retry(id: string): void {
    const task = this.task(id);
    if (!task || !["error", "interrupted", "paused"].includes(task.status)) return;
    this.set(id, { status: "queued", progress: sessionProgress(task), error: undefined });
    this.kick();
  }

  cancel(id: string): void {
    const task = this.task(id);
    if (!task || task.status === "done" || task.status === "canceled") return;
    if (this.running?.id === id) {
      this.running.cancelAsked = true;
      this.running.cancel.abort();
      return;
    }
    if (task.multipart) void this.deps.abortSession(task.multipart);
    this.set(id, { status: "canceled" });
    this.finish(id);
    this.settle(id, { ok: true, value: this.task(id) });
  }

  dismiss(id: string): void {
    const task = this.task(id);
    if (!task) return;
    if (this.running?.id === id) {
      this.running.cancelAsked = true;
      this.running.cancel.abort();
    } else if (task.multipart) void this.deps.abortSession(task.multipart);
    this.finish(id);
    this.drop(id);
    this.settle(id, { ok: true, value: task });
  }

  /** Takes done, canceled and failed tasks off the list (failed ones stay stored and come back after a reload). */
  clearFinished(): void {
    for (const t of this.tasks) if (["done", "canceled", "error"].includes(t.status)) this.deps.locks.release(t.id);
    this.tasks = this.tasks.filter((t) => !["done", "canceled", "error"].includes(t.status));
    for (const listener of this.listeners) listener();
  }

  /** The task's file and stored entry are gone; another tab may take nothing of it. */
  private finish(id: string): void {
    this.files.delete(id);
    void this.deps.store.delete(id);
    this.deps.locks.release(id);
  }

  // ---- the runner --------------------------------------------------------------

  private kick(): void {
    if (this.runnerBusy) return;
    this.runnerBusy = true;
    void (async () => {
      try {
        for (;;) {
          const next = this.tasks.find((t) => t.status === "queued");
          if (!next) break;
          await this.run(next);
        }
      } finally {
        this.runnerBusy = false;
      }
    })();
  }

  private async run(task: UploadTask): Promise<void> {
    const { id } = task;
    const file = this.files.get(id);
    const handler = this.deps.handlerFor(task.target.kind);
    if (!file || !handler) {
      const error = new Error(FILE_UNAVAILABLE);
      this.set(id, { status: "error", error: FILE_UNAVAILABLE });
      this.settle(id, { ok: false, error });
      return;
    }
    const running: Running = { id, cancel: new AbortController(), pause: new AbortController(), pauseAsked: false, cancelAsked: false };
    this.running = running;
    this.set(id, { status: "uploading", progress: sessionProgress(task), error: undefined });
    try {
      await handler.upload(task.target, file, {
        signal: running.cancel.signal,
        pauseSignal: running.pause.signal,
        session: task.multipart ?? null,
        onSession: (session) => {
          if (session) this.set(id, { multipart: { ...session, parts: [...session.parts] } });
          else this.set(id, { multipart: undefined, progress: 0, restarted: true });
        },
        onUploadProgress: ({ loaded, total }) => {
          const progress = Math.min(100, total > 0 ? Math.round((loaded / total) * 100) : 0);
          const current = this.task(id)?.status;
          this.set(id, { progress, ...(progress >= 100 && current === "uploading" ? { status: "finalizing" as UploadStatus } : {}) });
        },
      });
      this.running = null;
      this.set(id, { status: "finalizing", progress: 100 });
      await handler.afterUpload(task.target).catch(() => undefined);
      this.set(id, { status: "done" });
      this.finish(id);
      this.settle(id, { ok: true, value: this.task(id) });
    } catch (error) {
      this.running = null;
      const session = this.task(id)?.multipart;
      if (running.cancelAsked) {
        if (session) await this.deps.abortSession(session).catch(() => undefined);
        if (this.task(id)) this.set(id, { status: "canceled" });
        this.finish(id);
        this.settle(id, { ok: true, value: this.task(id) });
      } else if (running.pauseAsked) {
        this.set(id, { status: "paused" });
        this.settle(id, { ok: false, error: new StatusError(UPLOAD_PAUSED, 503) });
      } else {
        // a session whose complete failed is given up: a retry starts over
        if (error instanceof UploadError && error.stage === "complete" && session) {
          await this.deps.abortSession(session).catch(() => undefined);
          this.set(id, { multipart: undefined });
        }
        const message = error instanceof Error && error.message ? error.message : UPLOAD_FAILED;
        this.set(id, { status: "error", error: message });
        this.settle(id, { ok: false, error });
      }
    }
  }

  // ---- start ---------------------------------------------------------------------

  /** Once per page: brings back the unfinished tasks no other tab owns, and starts those that can go. */
  start(): Promise<void> {
    this.started ??= this.restore();
    return this.started;
  }

  private async restore(): Promise<void> {
    void this.deps.persist?.().catch(() => undefined);
    const entries = await this.deps.store.readAll().catch(() => []);
    const cutoff = this.now() - KEPT_FOR_MS;
    const restored: UploadTask[] = [];
    for (const { task: stored, blob } of entries) {
      if (stored.createdAt < cutoff || stored.status === "canceled" || stored.status === "done") {
        void this.deps.store.delete(stored.id);
        continue;
      }
      if (this.task(stored.id) || !(await this.deps.locks.claim(stored.id))) continue;
      const task: UploadTask = {
        ...stored,
        // a pause asked for before the reload stands, even when its parts in flight never settled
        status: stored.status === "paused" || stored.status === "pausing" ? "paused" : "interrupted",
        resumable: blob !== undefined,
        progress: sessionProgress(stored),
        ...(stored.status === "finalizing" ? { error: MAYBE_FINISHED } : {}),
      };
      if (blob) this.files.set(task.id, new File([blob], task.fileName, { type: task.mimeType }));
      restored.push(task);
    }
    restored.sort((a, b) => a.createdAt - b.createdAt);
    this.tasks = [...restored, ...this.tasks];
    for (const listener of this.listeners) listener();
    let any = false;
    for (const task of restored) {
      if (this.files.has(task.id) && task.status !== "paused" && !task.error) {
        this.set(task.id, { status: "queued" });
        any = true;
      }
    }
    if (any) this.kick();
  }
}
