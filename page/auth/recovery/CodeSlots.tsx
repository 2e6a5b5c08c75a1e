import { InputOtp } from "../../core/ui/input-otp";
import { CodeSlotGroups } from "../public-frame/CodeSlotGroups";

export const RESET_CODE_LENGTH = 6;

/** Six slots (three, a separator, three); typed text is upper-cased. */
export function CodeSlots({ id, value, onChange, disabled }: { id: string; value: string; onChange: (code: string) => void; disabled?: boolean }) {
  return (
    <InputOtp
      id={id}
      maxLength={RESET_CODE_LENGTH}
      value={value}
      onChange={(text) => onChange(text.toUpperCase())}
      disabled={disabled}
      containerClassName="justify-center"
    >
      <CodeSlotGroups />
    </InputOtp>
  );
}
