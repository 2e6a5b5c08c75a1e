// The company frame's host of an environment's "Tarefas recorrentes", opened
// from the environment header's menu; the dialog loads when it first opens.
import { useContext } from "react";
import { useDialog } from "../../core/boot/dialog-context";
import { lazyPart } from "../../core/boot/lazy-named";
import { EnvironmentContext, hasMinRole } from "../../environments";
import { ENVIRONMENT_RECURRING_DIALOG } from "./recurring-dialog-name";

const EnvironmentRecurringDialog = lazyPart(() => import("./EnvironmentRecurringDialog"), "EnvironmentRecurringDialog");

/** The frame's host: open while the header asked for it and the caller may edit the environment. */
export function EnvironmentRecurringHost() {
  const { activeDialog, closeDialog } = useDialog();
  const environment = useContext(EnvironmentContext)?.environment ?? null;
  const raw = environment?.user_permission?.role_environment;
  const role = typeof raw === "string" ? raw : null;
  const open = activeDialog === ENVIRONMENT_RECURRING_DIALOG && environment !== null && hasMinRole(role, "edit");
  if (!open || !environment) return null;
  return <EnvironmentRecurringDialog environmentId={environment.id} environmentName={environment.name ?? ""} role={role} onClose={() => closeDialog()} />;
}

