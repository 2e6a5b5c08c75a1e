import { InputOtp, InputOtpGroup, InputOtpSeparator, InputOtpSlot } from "../../core/ui/input-otp";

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
      <InputOtpGroup>
        {[0, 1, 2].map((i) => (
          <InputOtpSlot key={i} index={i} className="size-12 text-lg" />
        ))}
      </InputOtpGroup>
      <InputOtpSeparator />
      <InputOtpGroup>
        {[3, 4, 5].map((i) => (
          <InputOtpSlot key={i} index={i} className="size-12 text-lg" />
        ))}
      </InputOtpGroup>
    </InputOtp>
  );
}
