// Environments, folders and environment templates.
import { createElement } from "react";
import type { Feature } from "../core/boot/feature";
import { EnvironmentProvider } from "./EnvironmentProvider";
import { environmentRoutes } from "./routes";
import { registerFrameDialog, registerSidebarEnvironments } from "../layout";
import { FolderProvider } from "./folders/FolderProvider";
import { SidebarFolderTree } from "./folders/SidebarFolderTree";
import { EnvironmentShareHost } from "./sharing/EnvironmentShareHost";
import { EnvironmentDialogsHost } from "./operations/EnvironmentDialogsHost";
import { TemplateApplyToast } from "./templates/TemplatePendingRows";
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
export { routeScope } from "./route-scope";
export { registerEnvironmentSettingsTab, environmentSettingsTabs } from "./settings-tab-slots";
export type { EnvironmentSettingsTab } from "./settings-tab-slots";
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

export {
  listUserEnvironments,
  createEnvironment,
  updateEnvironment,
  updateEnvironmentColorEmoji,
  deleteEnvironment,
  getSharedCardsPreview,
  toggleFavorite,
  environmentsByPermission,
  environmentApi,
  getEnvironmentTags,
  parseEnvironmentList,
  DEFAULT_DELETE_OPTIONS,
} from "./operations/environment-api";
export type { EnvironmentChange, DeleteEnvironmentOptions, SharedCardsPreview, EnvironmentTag } from "./operations/environment-api";
export { useEnvironmentsQuery, useEnvironmentsByPermission, useEnvironmentTags, useFavoriteEnvironments, environmentsKey } from "./operations/environment-queries";
export { useFoldersQuery, foldersKey, folderChoices } from "./operations/folder-tree";
export type { Folder, FolderTree } from "./operations/folder-tree";
export { useUpdateEnvironmentMutation, useDeleteEnvironmentMutation, useFavoriteToggle, deleteFailureOutcome } from "./operations/environment-mutations";
export { openEnvironmentCreation } from "./operations/environment-dialogs";
export { ModalFolders } from "./operations/ModalFolders";
export { UpdateEnvironmentModal } from "./operations/UpdateEnvironmentModal";
export { DeleteEnvironmentDialog, DeleteEnvironmentConfirm } from "./operations/DeleteEnvironmentDialog";
export { EnvironmentIcon, EnvironmentIconPicker, EnvironmentIconPanel } from "./operations/EnvironmentIcon";

export { FolderProvider, useFolderContext } from "./folders/FolderProvider";
export type { SelectedFolder, FolderContextValue } from "./folders/FolderProvider";
export { CreateFolderDialog } from "./folders/CreateFolderDialog";
export { MoveToFolderDialog } from "./folders/MoveToFolderDialog";
export { getFolder, updateFolder, deleteFolder, moveFolderToFolder, moveFolderItem, updateSidebarStyle } from "./folders/folder-api";
export type { SidebarStyle, FolderEntry } from "./folders/sidebar-style";
export {
  environmentMembersKey,
  environmentMembersQuery,
  getEnvironmentMembers,
  addUserToEnvironment,
  updateUserEnvironmentPermission,
  removeEnvironmentMember,
  removeOtherEnvironmentMembers,
  setEnvironmentVisibility,
} from "./sharing/members-api";
export type { EnvironmentMember } from "./sharing/members-api";
export { ShareDialog, ShareDialogModal } from "./sharing/ShareDialog";
export type { ShareDialogProps } from "./sharing/ShareDialog";
export { PublicAccessNotice } from "./sharing/share-dialogs";
export type { ShareEntry, ShareUser, RoleOption } from "./sharing/share-entries";
export { useEnvironmentShare } from "./sharing/use-environment-share";
export { memberListProps, MemberListConfirms } from "./sharing/environment-member-list";
export { openEnvironmentShare } from "./sharing/share-request";
export { CreateTemplateDialog } from "./templates/CreateTemplateDialog";
export { TemplateCard, TemplateCover, CategoryBadge } from "./templates/TemplateCard";
export { parseEnvironmentModel, parseEnvironmentModels, parseTemplateCategories, modelCategories } from "./templates/template-record";
export type { EnvironmentModel, TemplateCategory } from "./templates/template-record";
export { parseCategoryList } from "./templates/template-api";
export type { TemplateCategoryRecord } from "./templates/template-api";

// "Cadastrar pasta ou ambiente" is reachable from every company screen.
registerFrameDialog("environment-creation", EnvironmentDialogsHost);
registerSidebarEnvironments(() => createElement(SidebarFolderTree));
registerFrameDialog("environment-share", EnvironmentShareHost);
// The loading toast of an environment being built from a template follows the person across screens.
registerFrameDialog("template-apply", TemplateApplyToast);

export const environmentsFeature: Feature = {
  name: "environments",
  routes: environmentRoutes,
  providers: [
    { slot: "folder", provider: FolderProvider },
    { slot: "environment", provider: EnvironmentProvider },
  ],
};
