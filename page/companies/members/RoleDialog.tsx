import { Check } from "lucide-react";
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button, cn, Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from "../../core/ui";
import type { EnterpriseRole } from "../types";
import { changeMemberRole, type EnterpriseMember } from "./members-api";
import { ROLES, roleWord } from "./member-rules";
import { ROLE_ICON, roleLabel, rolePermissions } from "./role-labels";

/** The owner's role change of one member; a failure leaves the dialog open. */
export function RoleDialog({ member, companyId, onClose, onSaved }: { member: EnterpriseMember | null; companyId: number; onClose: () => void; onSaved: () => void }) {
  const { t } = useTranslation();
  const [role, setRole] = useState<EnterpriseRole>("member");
  const [shownFor, setShownFor] = useState<EnterpriseMember | null>(null);
  const [saving, setSaving] = useState(false);
  // Each opening starts on the member's current role.
  if (member !== shownFor) {
    setShownFor(member);
    if (member) setRole(roleWord(member.user.role) || "member");
  }

  const save = async () => {
    if (!member) return;
    setSaving(true);
    try {
      await changeMemberRole(member.user.id, role, companyId);
      onClose();
      onSaved();
    } catch {
      // The dialog stays open as it was.
    } finally {
      setSaving(false);
    }
  };

  return (
    <Dialog open={member !== null} onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{t("user_permissions", "Permissões do usuário")}</DialogTitle>
          <DialogDescription>{t("user_permissions_text", "Escolha o papel desta pessoa na empresa.")}</DialogDescription>
        </DialogHeader>
        <div className="flex flex-col gap-2" role="radiogroup">
          {ROLES.map((option) => {
            const Icon = ROLE_ICON[option];
            return (
              <button
                key={option}
                type="button"
                role="radio"
                aria-checked={role === option}
                onClick={() => setRole(option)}
                className={cn("flex items-center gap-3 rounded-lg border px-3 py-2 text-left text-sm", role === option && "border-vorn bg-vorn/5")}
              >
                <Icon className="size-4" />
                <span className="flex-1 font-medium">{roleLabel(option)}</span>
                {role === option && <Check className="size-4 text-vorn" />}
              </button>
            );
          })}
        </div>
        <ul className="list-disc pl-5 text-sm text-muted-foreground">
          {rolePermissions(role).map((line) => (
            <li key={line}>{line}</li>
          ))}
        </ul>
        <DialogFooter>
          <Button type="button" variant="outline" onClick={onClose}>
            {t("cancel_action", "Cancelar")}
          </Button>
          <Button type="button" disabled={saving} onClick={() => void save()}>
            {saving ? t("saving_text", "Salvando...") : t("save_field", "Salvando campo")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
