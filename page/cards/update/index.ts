export { useUpdateCardMutation, pageCardUpdate } from "./use-update-card";
export {
  NOTHING_CHANGED,
  DEFAULT_UPDATE_SCOPES,
  changedFields,
  createCardUpdate,
  type CardUpdateOptions,
  type CardUpdateTarget,
  type CardUpdateVariables,
} from "./card-update";
