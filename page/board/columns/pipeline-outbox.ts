// The sender of the outbox's column actions: one op, one service call, in the
// company and environment the change was made in.
import { apiErrorData as errorData, apiErrorStatus as errorStatus } from "../../core/api";
import type { ApiRequestOptions } from "../../core/api";
import { writeServerRows, type LocalDatabase, type ServerObject } from "../../core/db";
import { StatusError, type PendingAction } from "../../outbox";
import { COLUMN_NOT_CREATED, scopeHeadersOf } from "../../cards";
import {
  conflictingPipeline,
  createPipeline,
  deletePipeline,
  hidePipeline,
  orderPipeline,
  restorePipeline,
  updatePipeline,
  type Pipeline,
} from "../../environments";
import { isUuid, serviceColumnId, type ColumnIdentities } from "./column-identities";

type Obj = Record<string, unknown>;

export const UNKNOWN_PIPELINE_OP = "Operação de coluna desconhecida: ";
export const PIPELINE_IN_TRASH = "A coluna já existe e está na lixeira. Não é possível recriá-la com o mesmo identificador.";

export interface PipelineSenderDeps {
  identities: ColumnIdentities;
  db: LocalDatabase;
  observeServerSeq: (answer: unknown) => unknown;
}

const text = (v: unknown) => (typeof v === "string" ? v : "");
const nullableText = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);
const hideValue = (v: unknown): 0 | 1 => (v === 1 || v === true || v === "1" ? 1 : 0);
const owner = (v: unknown) => (typeof v === "number" || typeof v === "string" ? v : "");

export function createPipelineActionHandler(deps: PipelineSenderDeps) {
  const { identities } = deps;

  /** The service id of the acted-on column: by its uuid once its create has answered, else the id it was named by. */
  async function columnIdOf(p: Obj): Promise<number> {
    if (isUuid(p.pipelineUuid)) {
      const id = await identities.serviceIdOf(p.pipelineUuid);
      if (id !== undefined) return id;
    }
    const id = serviceColumnId(p.pipelineId);
    // waits as a network fault does: retried, then deferred until the column's create lands
    if (id === undefined) throw new StatusError(COLUMN_NOT_CREATED, 503);
    return id;
  }

  /** Takes the service's column in: its id for the page's names, its local row (awaited, so a card waiting on it finds it). */
  async function adopt(uuid: string, pipeline: Pipeline | null, environmentId: unknown): Promise<void> {
    const id = serviceColumnId(pipeline?.id);
    if (!pipeline || id === undefined) return;
    identities.learn(id, uuid);
    try {
      const row = { ...pipeline, id, uuid, environment_id: pipeline.environment_id ?? environmentId } as ServerObject;
      await writeServerRows("pipelines", [row], Date.now(), deps.db);
    } catch {
      // the next board answer or sync writes it
    }
  }

  async function create(_action: PendingAction, p: Obj, options: ApiRequestOptions): Promise<unknown> {
    const uuid = String(p.uuid);
    try {
      const answer = await createPipeline(
        {
          uuid,
          name: text(p.name),
          enterpriseId: owner(p.enterpriseId),
          environmentId: owner(p.environmentId),
          color: nullableText(p.color),
          hide: hideValue(p.hide),
          photo: text(p.photo),
        },
        options,
      );
      await adopt(uuid, answer.pipeline, p.environmentId);
      return answer;
    } catch (error) {
      if (errorStatus(error) !== 409) throw error;
      const existing = conflictingPipeline(errorData(error));
      if (existing?.deleted_at) throw new Error(PIPELINE_IN_TRASH);
      // an earlier attempt reached the service: the column is ours
      await adopt(uuid, existing, p.environmentId);
      return { pipeline: existing, needsRefetch: true };
    }
  }

  const ops: Record<string, (action: PendingAction, p: Obj, options: ApiRequestOptions) => Promise<unknown>> = {
    create,
    async update(_a, p, o) {
      const look = { color: nullableText(p.color), photo: nullableText(p.photo) };
      return updatePipeline(
        await columnIdOf(p),
        { name: text(p.name), sort: Number(p.sort ?? 0), enterpriseId: owner(p.enterpriseId), environmentId: owner(p.environmentId), ...look },
        o,
      );
    },
    async reorder(_a, p, o) {
      return orderPipeline(await columnIdOf(p), { sort: Number(p.sort), enterpriseId: owner(p.enterpriseId), environmentId: owner(p.environmentId) }, o);
    },
    async hide(_a, p, o) {
      return hidePipeline(await columnIdOf(p), hideValue(p.hide), o);
    },
    async delete(_a, p, o) {
      const id = await columnIdOf(p);
      let answer: unknown = null;
      try {
        answer = await deletePipeline(id, o);
      } catch (error) {
        // already gone: done
        if (errorStatus(error) !== 404) throw error;
      }
      void deps.db.pipelines.where("serverId").equals(id).delete().catch(() => undefined);
      return answer;
    },
    async restore(_a, p, o) {
      return restorePipeline(await columnIdOf(p), o);
    },
  };

  /** Sends one column action; the action id goes as the Idempotency-Key, so a retry after a lost answer is not applied twice. */
  return async function pipelineActionHandler(action: PendingAction): Promise<unknown> {
    const op = String(action.payload.op);
    const run = Object.hasOwn(ops, op) ? ops[op] : undefined;
    if (!run) throw new Error(UNKNOWN_PIPELINE_OP + op);
    const answer = await run(action, action.payload as Obj, { headers: { "Idempotency-Key": action.id, ...scopeHeadersOf(action) } });
    deps.observeServerSeq(answer);
    return answer;
  };
}
