// The queue's own database, "vorn-uploads": one entry per task with the file's
// bytes when there was room. Writes of one task run in order; a deleted task
// is never written again. Storage errors stay here: the queue goes on in memory.
import Dexie, { type Table } from "dexie";
import { MEBIBYTE } from "../file-checks";
import { toStoredTask, type StoredTask, type UploadTask } from "./upload-task";

export const UPLOADS_DATABASE = "vorn-uploads";
const RESERVE_BYTES = 100 * MEBIBYTE;
const WITHOUT_ESTIMATE_BYTES = 300 * MEBIBYTE;

export interface StoredEntry {
  task: StoredTask;
  blob?: Blob;
}

export interface StorageEstimateLike {
  quota?: number;
  usage?: number;
}

/** Whether a file of this size may be kept: half of what is left above a 100 MiB reserve, or 300 MiB without an estimate. */
export function hasRoomForBlob(size: number, estimate: StorageEstimateLike | undefined): boolean {
  if (!estimate || typeof estimate.quota !== "number") return size <= WITHOUT_ESTIMATE_BYTES;
  const room = estimate.quota - (estimate.usage ?? 0) - RESERVE_BYTES;
  return room > 0 && size <= room / 2;
}

class UploadsDatabase extends Dexie {
  tasks!: Table<StoredEntry, string>;
  constructor(name: string) {
    super(name);
    this.version(1).stores({ tasks: "" });
  }
}

export interface TaskStoreOptions {
  name?: string;
  estimate?: () => Promise<StorageEstimateLike | undefined>;
}

const browserEstimate = async (): Promise<StorageEstimateLike | undefined> =>
  typeof navigator !== "undefined" && navigator.storage?.estimate ? navigator.storage.estimate() : undefined;

export class UploadTaskStore {
  private readonly db: UploadsDatabase;
  private readonly estimate: () => Promise<StorageEstimateLike | undefined>;
  private readonly chains = new Map<string, Promise<unknown>>();
  private readonly deleted = new Set<string>();
  private readonly waitingUpdates = new Map<string, Pick<UploadTask, "status" | "multipart">>();

  constructor(options: TaskStoreOptions = {}) {
    this.db = new UploadsDatabase(options.name ?? UPLOADS_DATABASE);
    this.estimate = options.estimate ?? browserEstimate;
  }

  private chain<T>(id: string, write: () => Promise<T>, fallback: T, evenIfDeleted = false): Promise<T> {
    const next = (this.chains.get(id) ?? Promise.resolve())
      .then(() => (this.deleted.has(id) && !evenIfDeleted ? fallback : write()))
      .catch(() => fallback);
    this.chains.set(id, next);
    return next;
  }

  /** Stores a new task with its bytes when they fit; answers whether they were kept. */
  add(task: UploadTask, blob: Blob): Promise<boolean> {
    const alone: StoredEntry = { task: { ...toStoredTask(task), resumable: false } };
    return this.chain(
      task.id,
      async () => {
        const room = hasRoomForBlob(blob.size, await this.estimate().catch(() => undefined));
        try {
          if (!room) {
            await this.db.tasks.put(alone, task.id);
            return false;
          }
          await this.db.tasks.put({ task: toStoredTask(task), blob }, task.id);
          return true;
        } catch {
          await this.db.tasks.put(alone, task.id).catch(() => undefined);
          return false;
        }
      },
      false,
    );
  }

  /**
   * Rewrites the stored task's status and session. Each write rewrites the
   * entry with the file's bytes, slower than parts finish: updates waiting
   * for their turn are folded into one with the newest fields, so what is
   * stored never trails far behind the task.
   */
  update(id: string, fields: Pick<UploadTask, "status" | "multipart">): Promise<void> {
    const waiting = this.waitingUpdates.has(id);
    this.waitingUpdates.set(id, fields);
    if (waiting) return this.chains.get(id)!.then(() => undefined);
    return this.chain(
      id,
      async () => {
        const newest = this.waitingUpdates.get(id) ?? fields;
        this.waitingUpdates.delete(id);
        await this.db.tasks
          .where(":id")
          .equals(id)
          .modify((entry) => {
            entry.task = { ...entry.task, status: newest.status };
            if (newest.multipart) entry.task.multipart = newest.multipart;
            else delete entry.task.multipart;
          });
      },
      undefined,
    );
  }

  /** Removes the entry after the task's earlier writes; later ones are skipped. */
  delete(id: string): Promise<void> {
    this.deleted.add(id);
    this.waitingUpdates.delete(id);
    return this.chain(id, () => this.db.tasks.delete(id), undefined, true);
  }

  async readAll(): Promise<StoredEntry[]> {
    return this.db.tasks.toArray();
  }

  close(): void {
    this.db.close();
  }
}
