// Entry points through which the board changes columns: each change is stored
// in the outbox first. All writes of one column share the chain of its uuid,
// so an edit of a column still being created is sent after its create, with
// the id the service gave it.
import { generateUuid } from "../../core/db";
import type { EnqueueInput, PendingAction, QueueListener } from "../../outbox";
import { COLUMN_NOT_CREATED, type CardOutboxPort } from "../../cards";
import { isUuid, serviceColumnId, type ColumnIdentities } from "./column-identities";

type Obj = Record<string, unknown>;

export type PipelineOutboxPort = Pick<CardOutboxPort, "enqueueAction" | "waitForAction" | "queueRun"> & {
  onQueueEvent(listener: QueueListener): () => void;
};

export interface PipelineQueueDeps {
  outbox: () => PipelineOutboxPort;
  identities: ColumnIdentities;
  /** Whether the browser reports being offline; the default asks `navigator`. */
  isOffline?: () => boolean;
}

const browserOffline = () => typeof navigator !== "undefined" && navigator.onLine === false;

/** A column named by its id (a temporary one while it is being created) or by its uuid. */
export type ColumnRef = number | string;

export class PipelineQueue {
  constructor(private readonly deps: PipelineQueueDeps) {}

  private async enqueue(input: Omit<EnqueueInput, "entity">): Promise<unknown> {
    const outbox = this.deps.outbox();
    const action: PendingAction = await outbox.enqueueAction({ entity: "pipelines", ...input });
    const outcome = this.outcomeOf(outbox, action.id);
    void outbox.queueRun();
    return outcome;
  }

  /**
   * The outbox outcome of an action; while the browser reports offline, a
   * send put off for the network answers nothing (undefined) at once and the
   * action goes out later on its own.
   */
  private outcomeOf(outbox: PipelineOutboxPort, id: string): Promise<unknown> {
    const offline = this.deps.isOffline ?? browserOffline;
    return new Promise((resolve, reject) => {
      const stop = outbox.onQueueEvent((event) => {
        if (event.tipo !== "adiada" || event.acao.id !== id || !offline()) return;
        stop();
        resolve(undefined);
      });
      outbox.waitForAction(id).then(
        (answer) => {
          stop();
          resolve(answer);
        },
        (error: unknown) => {
          stop();
          reject(error);
        },
      );
    });
  }

  /**
   * The chain and payload names of a column: its uuid when the page knows it
   * (always for a column created here), else its service id. A temporary id
   * whose uuid is unknown would reach the service as a wrong id: refused.
   */
  private async identify(ref: ColumnRef): Promise<{ entityId: string; pipelineId: number | string; pipelineUuid?: string }> {
    const uuid = await this.deps.identities.uuidOf(ref);
    const serviceId = serviceColumnId(ref);
    if (uuid) return { entityId: uuid, pipelineId: serviceId ?? (await this.deps.identities.serviceIdOf(uuid)) ?? ref, pipelineUuid: uuid };
    if (serviceId === undefined) throw new Error(COLUMN_NOT_CREATED);
    return { entityId: String(serviceId), pipelineId: serviceId };
  }

  /** A create with the payload's uuid (one is made and written into it when absent). */
  createPipelineViaQueue(payload: Obj, temporaryId?: number | string): Promise<unknown> {
    const uuid = isUuid(payload.uuid) ? payload.uuid : generateUuid();
    payload.uuid = uuid;
    if (temporaryId !== undefined) this.deps.identities.learn(temporaryId, uuid);
    return this.enqueue({ entityId: uuid, type: "create", payload: { ...payload, op: "create", uuid } });
  }

  /** An update, hide or reorder (the payload's op) of the column in `pipelineId`. */
  async updatePipelineViaQueue(payload: Obj & { pipelineId: ColumnRef }, previousState?: Obj | null): Promise<unknown> {
    const { entityId, ...names } = await this.identify(payload.pipelineId);
    return this.enqueue({
      entityId,
      type: "update",
      payload: { ...payload, op: String(payload.op ?? "update"), ...names },
      previousState: previousState ?? null,
    });
  }

  async deletePipelineViaQueue(pipelineId: ColumnRef, previousState?: Obj | null): Promise<unknown> {
    const names = await this.identify(pipelineId);
    const payload: Obj = { op: "delete", pipelineId: names.pipelineId, ...(names.pipelineUuid ? { pipelineUuid: names.pipelineUuid } : {}) };
    return this.enqueue({ entityId: names.entityId, type: "delete", payload: payload as EnqueueInput["payload"], previousState: previousState ?? null });
  }

  // ---- positional wrappers of the board and the settings controls ----

  queueCreatePipeline(
    name: string,
    enterpriseId: number | string | null | undefined,
    environmentId: number | string,
    color: string | null,
    hide: 0 | 1,
    emoji: string | null,
    uuid?: string,
    temporaryId?: number | string,
  ): Promise<unknown> {
    const payload: Obj = { name, enterpriseId: enterpriseId ?? "", environmentId, color, hide, photo: emoji ?? "" };
    if (uuid) payload.uuid = uuid;
    return this.createPipelineViaQueue(payload, temporaryId);
  }

  queueUpdatePipeline(
    pipelineId: ColumnRef,
    name: string,
    sort: number,
    enterpriseId: number | string,
    environmentId: number | string,
    color: string | null,
    emoji: string | null,
  ): Promise<unknown> {
    return this.updatePipelineViaQueue({ op: "update", pipelineId: numeric(pipelineId), name, sort, enterpriseId, environmentId, color, photo: emoji });
  }

  queueHidePipeline(pipelineId: ColumnRef, hide: 0 | 1): Promise<unknown> {
    return this.updatePipelineViaQueue({ op: "hide", pipelineId: numeric(pipelineId), hide });
  }

  queueReorderPipeline(pipelineId: ColumnRef, sort: number, enterpriseId: number | string, environmentId: number | string): Promise<unknown> {
    return this.updatePipelineViaQueue({ op: "reorder", pipelineId: numeric(pipelineId), sort, enterpriseId, environmentId });
  }

  queueDeletePipeline(pipelineId: ColumnRef): Promise<unknown> {
    return this.deletePipelineViaQueue(numeric(pipelineId));
  }
}

/** A numeric id given as text becomes the number; uuids stay. */
function numeric(ref: ColumnRef): ColumnRef {
  return typeof ref === "string" && /^-?\d+(\.\d+)?$/.test(ref.trim()) ? Number(ref) : ref;
}
