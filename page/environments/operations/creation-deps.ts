// The service calls behind "Cadastrar pasta ou ambiente".
import { apiClient } from "../../core/api";
import { generateUuid } from "../../core/db";
import { createPipeline } from "../columns";
import { createEnvironment, postFirstBoardView } from "./environment-api";
import type { CreationDeps } from "./create-environment";

export const creationDeps: CreationDeps = {
  createEnvironment,
  createColumn: (body, sort) => createPipeline({ ...body, sort }),
  postFirstBoardView,
  newUuid: generateUuid,
};

export async function createFolder(body: { name: string; parent_id: number | null; enterprise_id: number; emoji: string }): Promise<void> {
  await apiClient.post("/folder", body);
}
