// A small shared store of interface flags several screens read: the busy flag
// of submit buttons, lists handed between dialogs, and the like.
import { createContext, useContext, useMemo, useReducer, type Dispatch, type ReactNode } from "react";

export interface LegacyUiState {
  loadingButton: boolean;
  listPipelines: unknown[];
  listEnvironments: unknown[];
  selectedEmoji: string;
  nameFolder: string;
  environmentPrivacy: string;
  inputsEmpty: boolean;
  confirmDelete: boolean;
}

export const initialLegacyUiState: LegacyUiState = {
  loadingButton: false,
  listPipelines: [],
  listEnvironments: [],
  selectedEmoji: "",
  nameFolder: "",
  environmentPrivacy: "",
  inputsEmpty: false,
  confirmDelete: false,
};

const FIELD_OF = {
  SET_LOADING_BUTTON: "loadingButton",
  SET_LIST_PIPELINES: "listPipelines",
  SET_LIST_ENVIRONMENT: "listEnvironments",
  SET_SELECTED_EMOJI: "selectedEmoji",
  SET_NAME_FOLDER: "nameFolder",
  SET_ENVIRONMENT_PRIVACY: "environmentPrivacy",
  SET_INPUT_EMPTY: "inputsEmpty",
  SET_CONFIRM_DELETE: "confirmDelete",
} as const satisfies Record<string, keyof LegacyUiState>;

export type LegacyUiAction = { type: string; payload?: unknown };

/** Each action replaces its one field; any other leaves the state as it is. */
export function legacyUiReducer(state: LegacyUiState, action: LegacyUiAction): LegacyUiState {
  const field = (FIELD_OF as Record<string, keyof LegacyUiState>)[action.type];
  return field ? { ...state, [field]: action.payload } : state;
}

interface LegacyUiValue {
  state: LegacyUiState;
  dispatch: Dispatch<LegacyUiAction>;
}

const LegacyUiContext = createContext<LegacyUiValue | null>(null);

export function useEnterprise(): LegacyUiValue {
  const value = useContext(LegacyUiContext);
  if (!value) throw new Error("useEnterprise must be used within an EnterpriseProvider");
  return value;
}

export function LegacyUiStateProvider({ children }: { children: ReactNode }) {
  const [state, dispatch] = useReducer(legacyUiReducer, initialLegacyUiState);
  const value = useMemo(() => ({ state, dispatch }), [state]);
  return <LegacyUiContext.Provider value={value}>{children}</LegacyUiContext.Provider>;
}
