import { useQueryClient } from "@tanstack/react-query";
import { Loader2 } from "lucide-react";
import { useCallback, useEffect, useState } from "react";
import { useAuth } from "../../auth";
import { colorOptions } from "../../core/components";
import { useTranslation } from "../../core/translations";
import { Button, Dialog, DialogContent, DialogHeader, DialogTitle, Tabs, TabsContent, TabsList, TabsTrigger, toast } from "../../core/ui";
import { useNativeFilePicker } from "../../desktop-bridge";
import { removeProfilePhoto, setAvatarColor, uploadProfilePhoto } from "./account-api";

const PICTURE_TYPES = "image/jpeg, image/png, image/jpg, image/webp";

export interface AvatarDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  companyId: number | null;
  color: string;
  onColor: (color: string) => void;
  /** a new photo was saved or removed: the avatar asks for it again */
  onPhotoChanged: () => void;
}

export function AvatarDialog({ open, onOpenChange, companyId, color, onColor, onPhotoChanged }: AvatarDialogProps) {
  const { t } = useTranslation();
  const { user, updateUserContext } = useAuth();
  const queryClient = useQueryClient();
  const [file, setFile] = useState<File | null>(null);
  const [preview, setPreview] = useState<string | null>(null);
  const [busy, setBusy] = useState<"save" | "remove" | null>(null);
  const picked = useCallback((files: File[]) => {
    const chosen = files[0] ?? null;
    setFile(chosen);
    setPreview(chosen ? URL.createObjectURL(chosen) : null);
  }, []);
  const { inputRef, trigger, onInputChange } = useNativeFilePicker(PICTURE_TYPES, picked);
  const photo = typeof user?.profile_photo_path === "string" && user.profile_photo_path !== "" ? user.profile_photo_path : null;

  // each preview address is let go once it is replaced or the dialog goes
  useEffect(() => () => {
    if (preview) URL.revokeObjectURL(preview);
  }, [preview]);

  const refresh = () => {
    void queryClient.invalidateQueries({ queryKey: ["userStorage"] });
    void queryClient.invalidateQueries({ queryKey: ["user"] });
    onPhotoChanged();
  };

  const choose = async (hex: string) => {
    if (companyId === null) return;
    try {
      await setAvatarColor(companyId, hex);
      onColor(hex);
      void queryClient.invalidateQueries({ queryKey: ["userStorage"] });
      toast.success(t("color_changed_success", "Cor alterada com sucesso!"));
      onOpenChange(false);
    } catch {
      // the colour stays as it was
    }
  };

  const save = async () => {
    if (!user || !file) return;
    setBusy("save");
    try {
      const saved = await uploadProfilePhoto(user.id, file);
      // the presence status is this page's, not the answer's
      updateUserContext(saved.user ? { ...saved.user, status: user.status } : { ...user, profile_photo_path: saved.path });
      setFile(null);
      setPreview(null);
      refresh();
      toast.success(t("photo_updated", "Foto atualizada"));
    } catch {
      toast.error(t("photo_update_error", "Erro ao atualizar foto"));
    } finally {
      setBusy(null);
    }
  };

  const remove = async () => {
    if (!user) return;
    setBusy("remove");
    try {
      await removeProfilePhoto(user.id);
      updateUserContext({ ...user, profile_photo_path: "" });
      refresh();
      toast.success(t("photo_removed", "Foto removida"));
    } catch {
      toast.error(t("photo_remove_error", "Erro ao remover foto"));
    } finally {
      setBusy(null);
    }
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="sm:max-w-md">
        <DialogHeader>
          <DialogTitle>{t("change_avatar_color", "Trocar a cor do avatar")}</DialogTitle>
        </DialogHeader>
        <Tabs defaultValue="color">
          <TabsList>
            <TabsTrigger value="color">{t("color", "Cor")}</TabsTrigger>
            <TabsTrigger value="photo">{t("photo", "Foto")}</TabsTrigger>
          </TabsList>
          <TabsContent value="color" className="grid grid-cols-6 gap-2 pt-3">
            {colorOptions.map((option) => (
              <button
                key={option.hex}
                type="button"
                aria-label={`${t("choose_color", "Escolher cor")} ${option.hex}`}
                aria-pressed={option.hex === color}
                disabled={companyId === null}
                onClick={() => void choose(option.hex)}
                className="size-10 rounded-full ring-offset-2 hover:ring-2 hover:ring-ring aria-pressed:ring-2 aria-pressed:ring-foreground"
                style={{ backgroundColor: option.hex }}
              />
            ))}
          </TabsContent>
          <TabsContent value="photo" className="flex flex-col items-center gap-3 pt-3">
            {preview || photo ? (
              <img src={preview ?? (photo as string)} alt={t("photo", "Foto")} className="size-28 rounded-full object-cover" />
            ) : (
              <span className="flex size-28 items-center justify-center rounded-full bg-muted text-3xl font-semibold">{(user?.name[0] ?? "?").toUpperCase()}</span>
            )}
            <input ref={inputRef} type="file" accept={PICTURE_TYPES} className="hidden" onChange={onInputChange} data-testid="avatar-file" />
            <div className="flex flex-wrap justify-center gap-2">
              <Button variant="outline" size="sm" onClick={trigger} disabled={busy !== null}>
                {t("choose_file", "Escolher arquivo")}
              </Button>
              <Button size="sm" onClick={() => void save()} disabled={!file || busy !== null}>
                {busy === "save" && <Loader2 className="size-4 animate-spin" />}
                {t("save_photo", "Salvar foto")}
              </Button>
              {photo && (
                <Button variant="ghost" size="sm" onClick={() => void remove()} disabled={busy !== null}>
                  {busy === "remove" && <Loader2 className="size-4 animate-spin" />}
                  {t("remove_photo", "Remover foto")}
                </Button>
              )}
            </div>
          </TabsContent>
        </Tabs>
      </DialogContent>
    </Dialog>
  );
}
