// Environments, folders and environment templates.
import type { Feature } from "../core/boot/feature";
import { EnvironmentProvider } from "./EnvironmentProvider";
import { environmentRoutes } from "./routes";
export { EnvironmentProvider } from "./EnvironmentProvider";
export { useEnvironmentContext, EnvironmentContext } from "./environment-context";
export type { EnvironmentContextValue } from "./environment-context";
export { useEnvironmentPermission, EnvironmentPermissionGuard } from "./permission";
export { ENVIRONMENT_ROLES, hasMinRole, roleLevel } from "./roles";
export type { EnvironmentRole } from "./roles";
export { normalizeEnvironment, unwrapEnvironmentAnswer, isOnlyMember } from "./environment";
export type { Environment, FieldVisibility, LevelFields, ViewOption, TaskOpenMode, BreadcrumbEntry } from "./environment";
export { getEnvironmentByUuid } from "./environments-api";
export { findEnvironmentByUuid, findEnvironmentById, readLocalEnvironment } from "./environment-lookup";
export { provideEnvironmentCardEvents } from "./environment-events";
export type { EnvironmentEventContext, EnvironmentViewer } from "./environment-events";
export { isCardHiddenFrom } from "./restricted-cards";
export type { CardVisibility } from "./restricted-cards";
export {
  createPipeline,
  updatePipeline,
  deletePipeline,
  restorePipeline,
  orderPipeline,
  hidePipeline,
  conflictingPipeline,
} from "./columns/pipeline-api";
export type {
  CreatePipelineInput,
  UpdatePipelineInput,
  OrderPipelineInput,
  PipelineWriteAnswer,
  PipelineCreateAnswer,
} from "./columns/pipeline-api";
export { pipelineSchema, parsePipelines } from "./columns/pipeline-record";
export type { Pipeline } from "./columns/pipeline-record";
export { fetchPipelinesListQuery, getAllPipelines, getFirstPipeline, usePipelineColumns, usePipelinesList } from "./columns/pipeline-lists";

export const environmentsFeature: Feature = {
  name: "environments",
  routes: environmentRoutes,
  providers: [{ slot: "environment", provider: EnvironmentProvider }],
};
