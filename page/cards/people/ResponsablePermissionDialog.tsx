import { zodResolver } from "@hookform/resolvers/zod";
import { Check } from "lucide-react";
import { useEffect, useState } from "react";
import { useForm, useWatch } from "react-hook-form";
import { z } from "zod";
import { UserAvatar } from "../../core/components";
import { useTranslation } from "../../core/translations";
import { Button, cn, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from "../../core/ui";
import { RESPONSABLE_ROLES, normaliseRole, type ResponsableRole } from "./rights";

const schema = z.object({ role: z.enum(RESPONSABLE_ROLES) });
type RoleForm = z.infer<typeof schema>;

export interface ResponsablePermissionDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  user: Record<string, unknown> | null | undefined;
  currentRole?: ResponsableRole | string | null;
  onConfirm: (role: ResponsableRole) => Promise<unknown> | unknown;
  onRemove?: () => Promise<unknown> | unknown;
  title?: string;
  description?: string;
  confirmLabel?: string;
  removeLabel?: string;
}

const OPTION_DEFAULTS: Record<ResponsableRole, [string, string]> = {
  edit_content: ["Pode editar o conteúdo", "Pode editar todo o conteúdo da tarefa"],
  comment: ["Comentar", "Pode apenas comentar na tarefa"],
  view: ["Visualizar", "Pode apenas visualizar a tarefa"],
};

const text = (v: unknown) => (typeof v === "string" && v !== "" ? v : undefined);

/** The person's avatar fields wherever the record keeps them. */
function avatarOf(user: Record<string, unknown>): Record<string, unknown> {
  const icon = user.color_icon_enterprise as { color?: unknown; letter?: unknown } | undefined;
  return {
    ...user,
    color: text(icon?.color) ?? text(user.color),
    letter: text(icon?.letter) ?? text(user.letter),
    profile_photo_path: text(user.profile_photo_path) ?? text(user.profile_photo) ?? text(user.avatar) ?? text(user.photo),
  };
}

/** Chooses the role a responsible person holds on a private task. */
export function ResponsablePermissionDialog({
  open,
  onOpenChange,
  user,
  currentRole = "view",
  onConfirm,
  onRemove,
  title,
  description,
  confirmLabel,
  removeLabel,
}: ResponsablePermissionDialogProps) {
  const { t } = useTranslation();
  const initial = normaliseRole(currentRole) ?? "view";
  const { handleSubmit, setValue, control, reset } = useForm<RoleForm>({ resolver: zodResolver(schema), defaultValues: { role: initial } });
  const [busy, setBusy] = useState(false);
  useEffect(() => {
    if (open) reset({ role: initial });
  }, [open, initial, reset]);
  const chosen = useWatch({ control, name: "role" });
  const person = user ? avatarOf(user) : null;

  const run = async (work: () => Promise<unknown> | unknown) => {
    setBusy(true);
    try {
      await work();
      onOpenChange(false);
    } finally {
      setBusy(false);
    }
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="sm:max-w-md">
        <form name="responsable-task-permission-form" onSubmit={(e) => void handleSubmit((v) => run(() => onConfirm(v.role)))(e)}>
          <DialogHeader>
            <DialogTitle>{title ?? t("assign_responsible_title", "Definir responsável")}</DialogTitle>
            <DialogDescription>{description ?? t("assign_responsible_description", "Escolha o cargo que o responsável terá nesta tarefa.")}</DialogDescription>
          </DialogHeader>
          {person && (
            <div className="my-4 flex items-center gap-3 rounded-lg border p-3">
              <UserAvatar user={person} size="lg" disableTooltip />
              <div className="min-w-0">
                <div className="truncate font-medium">{text(person.name) ?? ""}</div>
                {text(person.email) && <div className="truncate text-sm text-gray-500">{text(person.email)}</div>}
              </div>
            </div>
          )}
          <div className="mb-1 text-sm font-semibold">{t("permissios_text", "Permissões")}</div>
          <p className="mb-3 text-sm text-gray-500">{t("task.permission.description", "Defina o que a pessoa pode fazer nesta tarefa.")}</p>
          <div role="radiogroup" className="flex flex-col gap-2">
            {RESPONSABLE_ROLES.map((role) => (
              <button
                key={role}
                type="button"
                role="radio"
                aria-checked={chosen === role}
                onClick={() => setValue("role", role)}
                className={cn(
                  "flex items-center justify-between gap-3 rounded-lg border p-3 text-left",
                  chosen === role ? "border-vorn bg-vorn/5 ring-1 ring-vorn" : "hover:bg-gray-50 dark:hover:bg-gray-900",
                )}
              >
                <span>
                  <span className="block text-sm font-medium">{t(`task.permission.${role}.title`, OPTION_DEFAULTS[role][0])}</span>
                  <span className="block text-xs text-gray-500">{t(`task.permission.${role}.description`, OPTION_DEFAULTS[role][1])}</span>
                </span>
                {chosen === role && <Check className="size-4 text-vorn" aria-hidden="true" />}
              </button>
            ))}
          </div>
          <DialogFooter className="mt-6 flex items-center gap-2 sm:justify-between">
            {onRemove ? (
              <Button type="button" variant="ghost" className="text-red-600" disabled={busy} onClick={() => void run(onRemove)}>
                {removeLabel ?? t("remove_responsible", "Remover responsável")}
              </Button>
            ) : (
              <span />
            )}
            <span className="flex gap-2">
              <Button type="button" variant="outline" disabled={busy} onClick={() => onOpenChange(false)}>
                {t("cancel", "Cancelar")}
              </Button>
              <Button type="submit" disabled={busy}>
                {confirmLabel ?? t("confirm", "Confirmar")}
              </Button>
            </span>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  );
}
