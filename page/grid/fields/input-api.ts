// Every service call of custom fields. Value writes never call
// `addInputContent` from here: they go through the card outbox.
import { apiClient, toApiError } from "../../core/api";
import { isLargeFile, uploadFile } from "../../outbox";
import { parseInputCard, parseInputContent, parseInputFile, parseList, positiveId, type InputCard, type InputContent, type InputFile } from "./input-records";

type Obj = Record<string, unknown>;
const asObj = (value: unknown): Obj => (value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Obj) : {});

export interface NewInput {
  name: string;
  type: string;
  enterprise_id: number;
  sort: number;
  options: { content: string; color: string }[];
  hide: 0 | 1;
  environment_id: number;
  relation_environment_id: number | null;
}

export async function getEnvironmentInputs(environmentId: number): Promise<InputCard[]> {
  const { data } = await apiClient.get(`/inputs/${environmentId}`);
  return parseList(asObj(data).inputs, parseInputCard);
}

export async function createInput(input: NewInput): Promise<void> {
  await apiClient.post("/environment/input", input);
}

export async function updateInput(inputId: number, change: { name: string; type: string; enterprise_id: number; relation_environment_id: number | null }): Promise<void> {
  await apiClient.put(`/environment/input/${inputId}`, { ...change, relation_environment_id: change.type === "relation" ? change.relation_environment_id : null });
}

export async function deleteInput(inputId: number): Promise<void> {
  await apiClient.delete(`/environment/input/${inputId}`);
}

export async function setInputVisibility(inputId: number, hide: 0 | 1, viewOption: "BOTH" | "ONLY_CARD" | "ONLY_DETAIL"): Promise<void> {
  await apiClient.post(`/inputs/hidden-input/${inputId}`, { hide, view_option: viewOption });
}

export async function createOption(option: { content: string; input_card_id: number; color: string }): Promise<void> {
  await apiClient.post("/option-select", option);
}

export async function updateOption(optionId: number, change: { content: string; color: string }): Promise<void> {
  await apiClient.put(`/option-select/${optionId}`, change);
}

export async function deleteOption(optionId: number): Promise<void> {
  await apiClient.delete(`/option-select/${optionId}`);
}

export interface CardInputs {
  content: InputContent[];
  files: InputFile[];
}

export const parseCardInputs = (data: unknown): CardInputs => ({
  content: parseList(asObj(data).content, parseInputContent),
  files: parseList(asObj(data).files, parseInputFile),
});

export async function getCardInputs(cardId: number | string): Promise<CardInputs> {
  return parseCardInputs((await apiClient.get(`/inputs/find-by-card-id/${cardId}`)).data);
}

export async function deleteInputContent(contentId: number): Promise<void> {
  await apiClient.delete(`/inputs/delete-content/${contentId}`);
}

export interface UploadedInputFile {
  path: string;
  name: string;
  extension: string;
}

const extensionOfName = (name: string) => {
  const dot = name.lastIndexOf(".");
  return dot > 0 ? name.slice(dot + 1).toLowerCase() : "";
};

/** Stores a file for a file field: a form post up to 50 MiB, the upload engine above. */
export async function uploadInputFile(file: File): Promise<{ file: UploadedInputFile }> {
  if (isLargeFile(file)) {
    const stored = await uploadFile({ file, folder: "files" });
    return { file: { path: stored.path, name: stored.original_name || file.name, extension: stored.extension || extensionOfName(file.name) } };
  }
  const form = new FormData();
  form.append("file", file);
  const { data } = await apiClient.post("/inputs/upload-file", form);
  const stored = asObj(asObj(data).file);
  if (typeof stored.path !== "string") throw new Error("Upload failed");
  return { file: { path: stored.path, name: typeof stored.name === "string" ? stored.name : file.name, extension: typeof stored.extension === "string" ? stored.extension : extensionOfName(file.name) } };
}

export interface InputDataFile {
  path: string;
  name: string;
  extension: string;
  input_card_id: number;
  content_inputs_id: number;
  uuid_card: string;
  file_size_bytes: number;
}

export async function createInputDataFile(body: InputDataFile): Promise<unknown> {
  return (await apiClient.post("/input/upload-data-file", body)).data;
}

export async function deleteUploadedFile(uploadedFileId: number): Promise<void> {
  await apiClient.delete(`/inputs/delete-data-file/${uploadedFileId}`);
}

/** The uploaded-file id an attach or upload answer carries, at the first of its known places. */
export function uploadedFileIdOf(...answers: unknown[]): number | null {
  for (const raw of answers) {
    const a = asObj(raw);
    const file = asObj(a.file);
    const data = asObj(a.data);
    const candidates = [
      a.upload_files_id,
      a.uploaded_file_id,
      a.upload_file_id,
      file.upload_files_id,
      file.uploaded_file_id,
      file.id,
      asObj(a.upload_file).id,
      asObj(a.uploadFile).id,
      data.upload_files_id,
      data.uploaded_file_id,
      asObj(data.file).id,
      asObj(a.content_input).upload_files_id,
      asObj(a.content).upload_files_id,
    ];
    for (const candidate of candidates) {
      const id = positiveId(candidate);
      if (id !== null) return id;
    }
  }
  return null;
}

export interface RelationCard {
  id: number;
  uuid: string;
  title: string;
  environment: { name: string; photo: string | null; color: string | null };
  pipeline: { name: string; photo: string | null; color: string | null };
}
export interface RelationPage {
  data: RelationCard[];
  meta: { current_page: number; last_page: number };
}

const place = (raw: unknown) => {
  const o = asObj(raw);
  return { name: String(o.name ?? ""), photo: typeof o.photo === "string" ? o.photo : null, color: typeof o.color === "string" ? o.color : null };
};

export async function getRelationInputCards(environmentId: number, searchTerm: string, page: number): Promise<RelationPage> {
  try {
    const { data } = await apiClient.get("/relation-input/cards", { params: { environment_id: environmentId, searchTerm, page } });
    const answer = asObj(data);
    const meta = asObj(answer.meta);
    return {
      data: (Array.isArray(answer.data) ? answer.data : []).flatMap((raw) => {
        const o = asObj(raw);
        const id = positiveId(o.id);
        return id === null ? [] : [{ id, uuid: String(o.uuid ?? ""), title: String(o.title ?? ""), environment: place(o.environment), pipeline: place(o.pipeline) }];
      }),
      meta: { current_page: Number(meta.current_page) || page, last_page: Number(meta.last_page) || page },
    };
  } catch (error) {
    const failure = toApiError(error);
    throw { status: failure.status || 500, message: failure.message || "Erro desconhecido", errors: failure.errors };
  }
}

export interface ShowInputTask {
  id: number;
  input_card_id: number;
  input_card: { id: number; type: string };
}

/** The fields the subtask table shows as columns; file fields are never offered. */
export async function getShowInputTask(environmentId: number): Promise<ShowInputTask[]> {
  const { data } = await apiClient.get("/show-input-task", { params: { environment_id: environmentId } });
  return (Array.isArray(asObj(data).showInputSubtask) ? (asObj(data).showInputSubtask as unknown[]) : []).flatMap((raw) => {
    const o = asObj(raw);
    const field = asObj(o.input_card);
    const inputId = positiveId(o.input_card_id) ?? positiveId(field.id);
    const type = String(field.type ?? "");
    return inputId === null || type === "file" ? [] : [{ id: Number(o.id), input_card_id: inputId, input_card: { id: inputId, type } }];
  });
}

export async function createShowInputTask(environmentId: number, inputCardId: number): Promise<void> {
  await apiClient.post("/show-input-task", { environment_id: environmentId, input_card_id: inputCardId });
}

export async function deleteShowInputTask(environmentId: number, inputCardId: number): Promise<void> {
  await apiClient.delete("/show-input-task/delete", { params: { input_card_id: inputCardId, environment_id: environmentId } });
}

export interface LightCard {
  id: number;
  title: string;
  uuid: string;
  pipeline: string;
}

/** The board's light card search; the list view reads `environment.pipelines`, the subtask table `pipelines` at the top, a list or `data`. */
export async function searchCardsLight(search: string, environmentId: number, page: number): Promise<LightCard[]> {
  const { data } = await apiClient.get(`/pipeline/card-light/${environmentId}`, { params: { searchTerm: search, page } });
  const answer = asObj(data);
  const top = answer.pipelines ?? asObj(answer.environment).pipelines ?? (Array.isArray(data) ? data : answer.data);
  return (Array.isArray(top) ? top : []).flatMap((rawColumn) => {
    const column = asObj(rawColumn);
    const cards = asObj(column.cards_paginated).data;
    return (Array.isArray(cards) ? cards : []).flatMap((raw) => {
      const o = asObj(raw);
      const id = positiveId(o.id);
      return id === null ? [] : [{ id, title: String(o.title ?? ""), uuid: String(o.uuid ?? ""), pipeline: String(column.name ?? "") }];
    });
  });
}
