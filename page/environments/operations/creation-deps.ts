// The service calls behind "Cadastrar pasta ou ambiente".
import { apiClient } from "../../core/api";
import { failureBody, failureStatus } from "../../auth";
import { createPipeline, updatePipeline } from "../columns/pipeline-api";
import { createEnvironment, postFirstBoardView } from "./environment-api";
import type { CreationDeps, NewColumnBody } from "./create-environment";

/** A new column at its place: the service appends it, and one that lands elsewhere is put where the list says. */
async function createColumnAt(body: NewColumnBody, sort: number): Promise<void> {
  const pipeline = await createPipeline({
    ...(body.uuid ? { uuid: body.uuid } : {}),
    name: body.name,
    enterpriseId: body.enterprise_id,
    environmentId: body.environment_id,
    color: body.color,
    hide: body.hide,
    photo: body.photo,
  }).then(
    (answer) => answer.pipeline,
    (error: unknown) => {
      // Made by an earlier attempt whose answer was lost.
      const made = (failureBody(error)?.data as { pipeline?: { id: number | string; sort: number } | null } | undefined)?.pipeline;
      if (failureStatus(error) === 409 && made) return made;
      throw error;
    },
  );
  if (pipeline.sort === sort) return;
  await updatePipeline(Number(pipeline.id), {
    name: body.name,
    sort,
    enterpriseId: body.enterprise_id,
    environmentId: body.environment_id,
    color: body.photo ? null : body.color,
    photo: body.photo || null,
  });
}

export const creationDeps: CreationDeps = {
  createEnvironment,
  createColumn: createColumnAt,
  postFirstBoardView,
};

export async function createFolder(body: { name: string; parent_id: number | null; enterprise_id: number; emoji: string }): Promise<void> {
  await apiClient.post("/folder", body);
}
