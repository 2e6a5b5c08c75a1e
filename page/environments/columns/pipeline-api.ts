// The column write calls of the service. Thin functions over the API client;
// the board sends them through the outbox, the settings dialog and a new
// environment's default columns call them directly.
import { z } from "zod";
import { apiClient, type ApiRequestOptions } from "../../core/api";
import { generateUuid } from "../../core/db";
import { pipelineSchema, type Pipeline } from "./pipeline-record";

const seq = z.union([z.number(), z.string()]).optional();
const writeAnswerSchema = z.looseObject({ seq });
const createAnswerSchema = z.looseObject({ seq, pipeline: pipelineSchema });

export type PipelineWriteAnswer = z.infer<typeof writeAnswerSchema>;
export type PipelineCreateAnswer = z.infer<typeof createAnswerSchema>;

const seg = (value: string | number) => encodeURIComponent(String(value));
const parseWrite = (body: unknown): PipelineWriteAnswer => writeAnswerSchema.parse(body ?? {});

export interface CreatePipelineInput {
  /** The page-made uuid; a new one when absent. */
  uuid?: string;
  name: string;
  enterpriseId: number | string;
  environmentId: number | string;
  color: string | null;
  hide: 0 | 1;
  /** The emoji, or empty. */
  photo?: string | null;
}

export async function createPipeline(input: CreatePipelineInput, options?: ApiRequestOptions): Promise<PipelineCreateAnswer> {
  const body = {
    uuid: input.uuid ?? generateUuid(),
    name: input.name,
    enterprise_id: input.enterpriseId,
    environment_id: input.environmentId,
    color: input.color,
    hide: input.hide,
    photo: input.photo ?? "",
  };
  return createAnswerSchema.parse((await apiClient.post("/pipeline", body, options)).data);
}

export interface UpdatePipelineInput {
  name: string;
  sort: number;
  enterpriseId: number | string;
  environmentId: number | string;
  /** A colour and an emoji exclude each other: the caller sends the other one null. */
  color: string | null;
  photo: string | null;
}

export async function updatePipeline(id: number, input: UpdatePipelineInput, options?: ApiRequestOptions): Promise<PipelineWriteAnswer> {
  const body = {
    name: input.name,
    sort: input.sort,
    enterprise_id: input.enterpriseId,
    environment_id: input.environmentId,
    color: input.color,
    photo: input.photo,
  };
  return parseWrite((await apiClient.put(`/pipeline/${seg(id)}`, body, options)).data);
}

/** Into the trash; the service answers 404 when the column is already gone. */
export async function deletePipeline(id: number, options?: ApiRequestOptions): Promise<PipelineWriteAnswer> {
  return parseWrite((await apiClient.delete(`/pipeline/${seg(id)}`, options)).data);
}

export async function restorePipeline(id: number, options?: ApiRequestOptions): Promise<PipelineWriteAnswer> {
  return parseWrite((await apiClient.put(`/pipeline/${seg(id)}/restore`, {}, options)).data);
}

export interface OrderPipelineInput {
  /** The column's new index among all columns of the environment, hidden ones included. */
  sort: number;
  enterpriseId: number | string;
  environmentId: number | string;
}

export async function orderPipeline(id: number, input: OrderPipelineInput, options?: ApiRequestOptions): Promise<PipelineWriteAnswer> {
  const body = { sort: input.sort, enterprise_id: input.enterpriseId, environment_id: input.environmentId };
  return parseWrite((await apiClient.post(`/pipeline/order/${seg(id)}`, body, options)).data);
}

/** 1 hides the column for everyone, 0 shows it. */
export async function hidePipeline(id: number, hide: 0 | 1, options?: ApiRequestOptions): Promise<PipelineWriteAnswer> {
  return parseWrite((await apiClient.put(`/pipeline/hide/${seg(id)}`, { hide }, options)).data);
}

/** The column of a create's 409 answer (`data.data.pipeline`), or null. */
export function conflictingPipeline(data: unknown): Pipeline | null {
  const inner = z.looseObject({ data: z.looseObject({ pipeline: z.unknown() }) }).safeParse(data);
  if (!inner.success) return null;
  const parsed = pipelineSchema.safeParse(inner.data.data.pipeline);
  return parsed.success ? parsed.data : null;
}
