// Environments, folders and environment templates.
import type { Feature } from "../core/boot/feature";
import { lazyNamed, lazyPart } from "../core/boot/lazy-named";
import { EnvironmentProvider } from "./EnvironmentProvider";
import { environmentRoutes } from "./routes";
import { FolderProvider } from "./folders/FolderProvider";
import { registerEnvironmentSharing } from "../chat";
import { DemoteSelfDialog, LeaveEnvironmentDialog, PublicAccessNotice } from "./sharing/share-dialogs";
import { renameEnvironmentOfChat } from "./sharing/chat-rename";
export { EnvironmentProvider } from "./EnvironmentProvider";
export { useEnvironmentContext, EnvironmentContext } from "./environment-context";
export type { EnvironmentContextValue } from "./environment-context";
export { useEnvironmentPermission } from "./permission";
export { EnvironmentScope, scopedEnvironmentId } from "./EnvironmentScope";
export { EnvironmentPermissionGuard } from "./permission";
export { ENVIRONMENT_ROLES, hasMinRole, roleLevel } from "./roles";
export type { EnvironmentRole } from "./roles";
export { normalizeEnvironment, unwrapEnvironmentAnswer, isOnlyMember } from "./environment";
export type { Environment, FieldVisibility, LevelFields, ViewOption, TaskOpenMode, BreadcrumbEntry } from "./environment";
export { getEnvironmentByUuid } from "./environments-api";
export { routeEnvironmentEarly } from "./early-lookup";
export { findEnvironmentByUuid, findEnvironmentById, readLocalEnvironment } from "./environment-lookup";
export { provideEnvironmentCardEvents, provideEnvironmentEvents } from "./environment-events";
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
export const ModalFolders = lazyPart(() => import("./operations/ModalFolders"), "ModalFolders");
export const UpdateEnvironmentModal = lazyPart(() => import("./operations/UpdateEnvironmentModal"), "UpdateEnvironmentModal");
export const DeleteEnvironmentDialog = lazyPart(() => import("./operations/DeleteEnvironmentDialog"), "DeleteEnvironmentDialog");
export const DeleteEnvironmentConfirm = lazyPart(() => import("./operations/DeleteEnvironmentDialog"), "DeleteEnvironmentConfirm");
export { EnvironmentIcon } from "./operations/EnvironmentIcon";
export const EnvironmentIconPicker = lazyPart(() => import("./operations/EnvironmentIcon"), "EnvironmentIconPicker");
export const EnvironmentIconPanel = lazyPart(() => import("./operations/EnvironmentIcon"), "EnvironmentIconPanel");

export { FolderProvider, useFolderContext } from "./folders/FolderProvider";
export type { SelectedFolder, FolderContextValue } from "./folders/FolderProvider";
export const CreateFolderDialog = lazyPart(() => import("./folders/CreateFolderDialog"), "CreateFolderDialog");
export const MoveToFolderDialog = lazyPart(() => import("./folders/MoveToFolderDialog"), "MoveToFolderDialog");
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
export const ShareDialog = lazyPart(() => import("./sharing/ShareDialog"), "ShareDialog");
export const ShareDialogModal = lazyPart(() => import("./sharing/ShareDialog"), "ShareDialogModal");
export type { ShareDialogProps } from "./sharing/ShareDialog";
export { PublicAccessNotice } from "./sharing/share-dialogs";
export type { ShareEntry, ShareUser, RoleOption } from "./sharing/share-entries";
export { useEnvironmentShare } from "./sharing/use-environment-share";
export { memberListProps } from "./sharing/environment-member-list";
export const MemberListConfirms = lazyPart(() => import("./sharing/environment-member-list"), "MemberListConfirms");
export { openEnvironmentShare } from "./sharing/share-request";
export const CreateTemplateDialog = lazyPart(() => import("./templates/CreateTemplateDialog"), "CreateTemplateDialog");
export const TemplateCard = lazyPart(() => import("./templates/TemplateCard"), "TemplateCard");
export { TemplateCover } from "./templates/TemplateCard";
export { CategoryBadge } from "./templates/TemplateCard";
export { parseEnvironmentModel, parseEnvironmentModels, parseTemplateCategories, modelCategories } from "./templates/template-record";
export type { EnvironmentModel, TemplateCategory } from "./templates/template-record";
export { parseCategoryList } from "./templates/template-api";
export type { TemplateCategoryRecord } from "./templates/template-api";

export const environmentsFeature: Feature = {
  name: "environments",
  routes: environmentRoutes,
  providers: [
    { slot: "folder", provider: FolderProvider },
    { slot: "environment", provider: EnvironmentProvider },
  ],
  frameDialogs: {
    // "Cadastrar pasta ou ambiente" is reachable from every company screen.
    "environment-creation": lazyNamed(() => import("./operations/EnvironmentDialogsHost"), "EnvironmentDialogsHost"),
    "environment-share": lazyNamed(() => import("./sharing/EnvironmentShareHost"), "EnvironmentShareHost"),
    // The loading toast of an environment being built from a template follows the person across screens.
    "template-apply": lazyNamed(() => import("./templates/TemplatePendingRows"), "TemplateApplyToast"),
  },
  sidebarEnvironments: lazyNamed(() => import("./folders/SidebarFolderTree"), "SidebarFolderTree"),
  // An environment's chat is managed through the environment's sharing.
  bind: () => {
    registerEnvironmentSharing({
      SharePanel: lazyPart(() => import("./sharing/chat-sharing"), "EnvironmentChatSharePanel"),
      MemberList: lazyPart(() => import("./sharing/chat-sharing"), "EnvironmentChatMemberList"),
      DemoteSelfDialog,
      LeaveDialog: LeaveEnvironmentDialog,
      PublicAccessNotice,
      renameEnvironment: renameEnvironmentOfChat,
    });
  },
};
