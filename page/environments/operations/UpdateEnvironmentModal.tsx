import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button, Dialog, DialogContent, DialogFooter, DialogHeader, DialogTitle, Input, Label, Spinner } from "../../core/ui";
import { useAuth } from "../../auth";
import { useEnterpriseContext } from "../../companies";
import type { Environment } from "../environment";
import type { EnvironmentChange } from "./environment-api";
import { EnvironmentIconPicker, IconBadge, type IconChoice } from "./EnvironmentIcon";
import { useUpdateEnvironmentMutation } from "./environment-mutations";
import { folderChoices, useFoldersQuery } from "./folder-tree";
import { FolderPicker } from "./FolderPicker";

export interface EditedEnvironment {
  name: string;
  look: IconChoice;
  folderId: number | null;
}

/**
 * The change to send for an edit: the name and look always, the folder only
 * when the user moved it, so a rename never sends the environment to the root.
 */
export function environmentChangeOf(environment: Environment, companyId: number, edited: EditedEnvironment): EnvironmentChange {
  const change: EnvironmentChange = {
    id: environment.id,
    enterprise_id: companyId,
    name: edited.name.trim(),
    photo: edited.look.photo,
    lead: true,
    // an emoji is sent with an empty colour
    color: edited.look.photo ? "" : (edited.look.color ?? ""),
  };
  if (edited.folderId !== (environment.folder_id ?? null)) change.folder_id = edited.folderId;
  return change;
}

export interface UpdateEnvironmentModalProps {
  environment: Environment;
  openUpdate: boolean;
  setOpenUpdate: (open: boolean) => void;
}

/** "Editar ambiente": name, colour or emoji, and the folder it sits in. */
export function UpdateEnvironmentModal({ environment, openUpdate, setOpenUpdate }: UpdateEnvironmentModalProps) {
  const { t } = useTranslation();
  const { user } = useAuth();
  const { enterprise } = useEnterpriseContext();
  const { data: tree } = useFoldersQuery(enterprise?.id, user?.id);
  const choices = useMemo(() => folderChoices(tree), [tree]);
  const update = useUpdateEnvironmentMutation();
  const fromRecord = (): EditedEnvironment => ({
    name: environment.name,
    look: { photo: environment.photo ?? "", color: environment.color ?? null },
    folderId: environment.folder_id ?? null,
  });
  const [edited, setEdited] = useState<EditedEnvironment>(fromRecord);
  const [wasOpen, setWasOpen] = useState(openUpdate);
  if (openUpdate !== wasOpen) {
    setWasOpen(openUpdate);
    if (openUpdate) setEdited(fromRecord());
  }
  const save = () => {
    if (!enterprise || edited.name.trim() === "") return;
    update.mutate(environmentChangeOf(environment, enterprise.id, edited), { onSuccess: () => setOpenUpdate(false) });
  };
  return (
    <Dialog open={openUpdate} onOpenChange={setOpenUpdate}>
      <DialogContent data-slot="update-environment" className="sm:max-w-md">
        <DialogHeader>
          <DialogTitle>{t("edit_environment", "Editar ambiente")}</DialogTitle>
        </DialogHeader>
        <div className="flex flex-col gap-2">
          <Label htmlFor="edit-environment-name">{t("environment_name", "Nome do ambiente")}</Label>
          <div className="flex gap-2">
            <EnvironmentIconPicker
              value={edited.look}
              onPick={(look) => setEdited((e) => ({ ...e, look: look.photo ? { photo: look.photo, color: null } : { photo: "", color: look.color } }))}
              label={t("choose_color_or_emoji", "Escolher cor ou emoji")}
            >
              <IconBadge {...edited.look} name={edited.name} />
            </EnvironmentIconPicker>
            <Input
              id="edit-environment-name"
              value={edited.name}
              onChange={(e) => setEdited((current) => ({ ...current, name: e.target.value }))}
              placeholder={t("enter_environment_name", "Digite o nome do ambiente")}
            />
          </div>
        </div>
        <div className="flex flex-col gap-2">
          <Label>{t("choose_folder_to_move", "Escolha a pasta para mover")}</Label>
          <FolderPicker
            choices={choices}
            value={edited.folderId}
            onChange={(folderId) => setEdited((e) => ({ ...e, folderId }))}
            label={t("choose_folder_to_move", "Escolha a pasta para mover")}
            emptyText={t("select_a_folder", "Selecione uma pasta")}
          />
        </div>
        <DialogFooter>
          <Button type="button" variant="outline" onClick={() => setOpenUpdate(false)}>
            {t("cancel_text", "Cancelar")}
          </Button>
          <Button type="button" disabled={update.isPending || edited.name.trim() === ""} onClick={save}>
            {update.isPending && <Spinner className="size-4 animate-spin" aria-hidden="true" />}
            {t("save_text", "Salvar")}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
